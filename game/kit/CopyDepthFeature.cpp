/*
 * Prepares and queues two passes that share one depth texture. Create builds the passes,
 * SetupRenderPasses shapes the texture after the camera's target and points the passes at it, and
 * AddRenderPasses queues them, in that order. The pipeline gets raw pointers; this feature keeps
 * ownership.
 */
#include "game/kit/CopyDepthFeature.h"

void CopyDepthFeature::Create() {
    if (!copyMaterial && rendererAsset) copyMaterial = std::make_shared<engine::ShaderMaterial>(engine::ShaderMaterial{rendererAsset->copyDepthShader});
    setGlobalPass = std::make_unique<SetGlobalPass>(_event);
    copyDepthPass = std::make_unique<CopyDepthPass>(_event, copyMaterial);
}

void CopyDepthFeature::SetupRenderPasses(const engine::RenderTextureDescriptor& cameraTarget) {
    engine::RenderTextureDescriptor d = cameraTarget;
    d.msaaSamples = 1;
    // With a prepass the texture is a depth-stencil target without colour; otherwise depth is held
    // in a single-channel float colour target.
    if (depthUsesPrepass) {
        d.colorFormat = engine::GraphicsFormat::None;
        d.depthStencilFormat = engine::GraphicsFormat::D24_UNorm_S8_UInt;
        d.depthBufferBits = 24;
    } else {
        d.colorFormat = engine::GraphicsFormat::R32_SFloat;
        d.depthStencilFormat = engine::GraphicsFormat::None;
        d.depthBufferBits = 0;
    }
    depthTexture.ReAllocateIfNeeded(d, engine::FilterMode::Point, engine::TextureWrapMode::Clamp, kTextureName);
    if (setGlobalPass) setGlobalPass->texture = &depthTexture;
    if (copyDepthPass) copyDepthPass->destination = &depthTexture;
}

void CopyDepthFeature::AddRenderPasses(const engine::Camera* camera, engine::CameraType type) {
    // Dispose clears the material, so nothing is queued after it either.
    if (type == engine::CameraType::Preview || !copyMaterial || !setGlobalPass || !copyDepthPass) return;
    auto& pipeline = engine::RenderPipeline::Current();
    pipeline.EnqueuePass(camera, setGlobalPass.get());
    pipeline.EnqueuePass(camera, copyDepthPass.get());
}
