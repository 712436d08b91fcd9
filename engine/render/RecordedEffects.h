#pragma once
// Visual effects as recorded state (nothing is drawn headless): a character's outline, a render
// texture a camera draws into, and a virtual camera that follows a target and aims at another.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The outline of an object by a named profile (colour and width come with the profile).
class Outline : public Clonable<Outline> {
public:
    std::string profile;
    bool highlighted = false;
    int32_t refreshes = 0;
    void SetProfile(std::string name) { profile = std::move(name); }
    void Refresh() { ++refreshes; }
    void SetHighlighted(bool on) { highlighted = on; }
};

// A texture a camera renders into, shown by an interface image.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int32_t width, int32_t height, int32_t depthBits = 16) : Texture2D(width, height), depth(depthBits) {}
    int32_t depth;
    bool created = false;
    void Create() { created = true; }
    void Release() { created = false; }
};

// A virtual camera: the live one (highest priority) drives the real camera; its body keeps the
// follow offset from `follow`, its aim stage turns it towards `lookAt`.
class VirtualCamera : public Clonable<VirtualCamera> {
public:
    enum class Aim : int8_t { DoNothing = 0, HardLookAt = 1, Composer = 2 };

    int32_t priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 5, -10};
    Aim aim = Aim::HardLookAt;
    float fieldOfView = 40.0f;

    // Where the camera stands and the direction it looks this frame.
    Vector3 Position() const;
    Vector3 AimDirection() const;
    void Update() override;
};

}  // namespace engine
