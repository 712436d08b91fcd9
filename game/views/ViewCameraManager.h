#pragma once
// The cameras of the game's views by camera tag (CameraTag_Game 1, CameraTag_UI 2).
#include <cstdint>
#include <unordered_map>
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class ViewCameraManager {
public:
    static constexpr int32_t CameraTag_Game = 1;
    static constexpr int32_t CameraTag_UI = 2;
    static void Register(int32_t tag, engine::Camera* camera) { Cameras()[tag] = engine::Ref<engine::Camera>(camera); }
    // The live camera registered for the tag, or none.
    static engine::Camera* GetCamera(int32_t tag) {
        auto it = Cameras().find(tag);
        return it == Cameras().end() ? nullptr : it->second.Get();
    }

private:
    static std::unordered_map<int32_t, engine::Ref<engine::Camera>>& Cameras() {
        static std::unordered_map<int32_t, engine::Ref<engine::Camera>> cameras;
        return cameras;
    }
};
