/*
 * Announces the start of a frame's rendering and then the end of each camera's, through two
 * events. Asking for either event installs RenderCameras as the player's render hook.
 */
#include "engine/render/CameraRendering.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
int64_t gFrames = 0;

// Held as a function-local static in each accessor, so it runs on that accessor's first call; the
// second installation sets the same function again.
struct HookInstaller {
    HookInstaller() { Player::SetRenderHook(&RenderPipelineManager::RenderCameras); }
};
}  // namespace

Event<const Camera*>& RenderPipelineManager::endCameraRendering() {
    static Event<const Camera*> event;
    static HookInstaller installer;
    return event;
}

Event<>& RenderPipelineManager::beginFrameRendering() {
    static Event<> event;
    static HookInstaller installer;
    return event;
}

int64_t RenderPipelineManager::FrameCount() { return gFrames; }

void RenderPipelineManager::RenderCameras() {
    ++gFrames;
    // A throwing listener must not keep the cameras from being announced.
    try {
        beginFrameRendering().Invoke();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    Event<const Camera*>& done = endCameraRendering();
    // Static so its storage survives between frames. It is a snapshot: a camera enabled by a
    // listener waits for the next frame.
    static std::vector<Camera*> cameras;
    Camera::AllCameras(cameras);
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (!cameras[i]->IsActiveAndEnabled()) continue;  // switched off by an earlier listener
        try {
            done.Invoke(cameras[i]);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace engine
