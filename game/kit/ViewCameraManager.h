#pragma once
// The registry of the scene's tagged cameras. Each camera object carries a CameraEntity that
// registers itself when created and leaves when destroyed; views ask for a camera by tag.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "foundation/kit/Singleton.h"

enum class CameraTag : int32_t { None = 0, Game = 1, UI = 2 };

class CameraEntity;

class ViewCameraManager : public EngineSingleton<ViewCameraManager> {
public:
    // A later entity of a tag replaces the earlier one; None is never registered.
    void Register(CameraEntity* entity);
    // Removes the tag's entry only when it holds this entity.
    void Unregister(CameraEntity* entity);
    // A bare camera: registered through the CameraEntity on its object (added when missing).
    void Register(CameraTag tag, engine::Camera* camera);
    void Unregister(CameraTag tag, engine::Camera* camera);

    engine::Camera* GetCamera(CameraTag tag) const;
    bool TryGetCamera(CameraTag tag, engine::Camera** camera) const;
    // SetActive on the registered entity; nothing when the tag is not registered.
    void SetCameraActive(CameraTag tag, bool active);
    CameraEntity* GetEntity(CameraTag tag) const;

private:
    std::map<CameraTag, engine::Ref<CameraEntity>> entities;
};

class CameraEntity : public engine::Behaviour {
public:
    CameraTag cameraTag = CameraTag::None;
    engine::Ref<engine::Camera> cachedCamera;
    engine::Event<bool> onActive;
    // Render-pipeline stacking, kept as state: an overlay camera has no stack of its own.
    bool overlay = false;
    std::vector<engine::Ref<engine::Camera>> cameraStack;

    engine::Camera* Camera();
    // Tells `onActive`, then switches the camera and the object's camera brain, when it has one.
    void SetActive(bool active);
    void AddToStack(engine::Camera* camera);
    void RemoveFromStack(engine::Camera* camera);

    void Awake() override;
    void OnDestroy() override;
};

// Binds its canvas to the camera of its tag when created.
class CameraCanvas : public engine::Behaviour {
public:
    CameraTag cameraTag = CameraTag::UI;
    void Awake() override;
};
