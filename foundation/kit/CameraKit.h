#pragma once
// Camera helpers: billboards that copy a camera's rotation, a 2D camera that keeps its visible
// width, and a 3D camera that keeps its horizontal field of view.
#include <functional>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class LookAtCamera : public engine::Behaviour {
public:
    static inline std::function<engine::Camera*()> GetLookCameraFunc;
    static void SetGetLookCameraFunc(std::function<engine::Camera*()> f) { GetLookCameraFunc = std::move(f); }

    engine::Ref<engine::Camera> lookCamera;
    void SetupCamera(engine::Camera* camera) { lookCamera = engine::Ref<engine::Camera>(camera); }

    void OnEnable() override;
    // After every object's per-frame call: the object takes the camera's world rotation.
    void LateUpdate() override;
};

class LookAtCameraGroup : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> lookCamera;
    std::vector<engine::Ref<LookAtCamera>> LookAtCameraList;

    void Setup();
    void SetupCamera();
    void Awake() override {
        Setup();
        SetupCamera();
    }
};

class ResizeCamera : public engine::Behaviour {
public:
    float minSize = -1.0f;
    void Awake() override;
};

class VertMinusCameraFov : public engine::Behaviour {
public:
    float designTimeVerticalFieldOfView = 60.0f;
    static float AdjustFieldOfView(float designVerticalDegrees);
    void Start() override;
};
