#pragma once
// The registry of the scene's tagged cameras (least form: register, unregister, look up).
#include <cstdint>
#include <map>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "foundation/kit/Singleton.h"

enum class CameraTag : int32_t { None = 0, Game = 1, UI = 2 };

class ViewCameraManager : public EngineSingleton<ViewCameraManager> {
public:
    void Register(CameraTag tag, engine::Camera* camera);
    void Unregister(CameraTag tag, engine::Camera* camera);
    // The camera registered for the tag, or none.
    engine::Camera* GetCamera(CameraTag tag) const;

private:
    std::map<CameraTag, engine::Ref<engine::Camera>> entities;
};
