#pragma once
// A render-pipeline feature that copies each camera's depth into "_CameraDepthTexture" and binds
// it as a global shader texture, after transparent geometry by default.
#include <memory>
#include <string>

#include "engine/render/RenderPipeline.h"

struct RendererData {
    std::string copyDepthShader;  // the pipeline's copy-depth shader
};

class CopyDepthFeature {
public:
    static constexpr const char* kTextureName = "_CameraDepthTexture";
    int32_t _event = 500;
    std::shared_ptr<RendererData> rendererAsset;
    bool depthUsesPrepass = true;

    // Binds the depth texture as a global texture under its name; nothing at camera set-up.
    class SetGlobalPass final : public engine::RenderPass {
    public:
        using RenderPass::RenderPass;
        const engine::RenderTextureHandle* texture = nullptr;
        void Execute(engine::Camera*) override {
            if (texture) engine::RenderPipeline::Current().SetGlobalTexture(texture->name, texture);
        }
    };
    // Copies the camera's depth target into the texture (records the copy).
    class CopyDepthPass final : public engine::RenderPass {
    public:
        CopyDepthPass(int32_t event, std::shared_ptr<engine::ShaderMaterial> m) : RenderPass(event), material(std::move(m)) {}
        std::shared_ptr<engine::ShaderMaterial> material;
        const engine::RenderTextureHandle* destination = nullptr;
        int copies = 0;
        void Execute(engine::Camera*) override {
            if (destination) ++copies;
        }
    };

    void Create();
    // Per camera: the depth texture follows the camera's target with one sample per pixel.
    void SetupRenderPasses(const engine::RenderTextureDescriptor& cameraTarget);
    void AddRenderPasses(const engine::Camera* camera, engine::CameraType type);
    void Dispose() { copyMaterial.reset(); }
    const engine::RenderTextureHandle& DepthTexture() const { return depthTexture; }

    std::unique_ptr<SetGlobalPass> setGlobalPass;
    std::unique_ptr<CopyDepthPass> copyDepthPass;
    std::shared_ptr<engine::ShaderMaterial> copyMaterial;
    engine::RenderTextureHandle depthTexture;
};
