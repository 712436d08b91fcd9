/*
 * Keeps the active scene name and the dialog pipeline as class-wide state, with the pipeline
 * supplying the render camera.
 */
#pragma once
// The dialog facade (least form: the active scene, the pipeline and CloseAll, logged).
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Camera;
}

class IDialogPipeline {
public:
    virtual ~IDialogPipeline() = default;
    virtual engine::Camera* GetRenderCamera() = 0;
};

class DefaultDialogPipeline : public IDialogPipeline {
public:
    std::function<engine::Camera*()> GetUICameraFunc;
    // Asks the callback on every call, so the camera may change between calls; null while no
    // callback is set.
    engine::Camera* GetRenderCamera() override { return GetUICameraFunc ? GetUICameraFunc() : nullptr; }
};

class DialogUtil {
public:
    static inline std::string activeScene;
    // Exists before Startup is called; Startup replaces it for all users.
    static inline std::shared_ptr<IDialogPipeline> pipeline = std::make_shared<DefaultDialogPipeline>();
    static void Startup(std::shared_ptr<IDialogPipeline> p) { pipeline = std::move(p); }
    static void SetActiveScene(std::string scene) { activeScene = std::move(scene); }
    static void CloseAll();
};
