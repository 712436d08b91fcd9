#pragma once
// The frame's rendering as notifications: once a frame, after LateUpdate, the frame's rendering
// begins (interface meshes are rebuilt then), every enabled camera on an active object renders in
// order (depth, then the order they were enabled) and the end of each camera's rendering is
// announced. Nothing is drawn; listeners read what the camera sees.
#include <cstdint>

#include "engine/base/Event.h"

namespace engine {

class Camera;

class RenderPipelineManager {
public:
    // Called after each camera's rendering with that camera. A listener that throws is logged;
    // the other cameras still render.
    static Event<const Camera*>& endCameraRendering();
    // Called once a frame before the first camera renders.
    static Event<>& beginFrameRendering();
    // Renders the enabled cameras once; the frame loop calls it (installed with the first
    // listener of either). Allocates nothing once its camera list has grown.
    static void RenderCameras();
    // Frames rendered so far (a frame with no enabled camera counts too).
    static int64_t FrameCount();
};

}  // namespace engine
