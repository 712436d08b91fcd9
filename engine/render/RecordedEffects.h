#pragma once
// Visual effects as recorded state (nothing is drawn headless): a character's outline, a render
// texture a camera draws into (virtual cameras are in VirtualCamera.h).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VirtualCamera.h"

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

}  // namespace engine
