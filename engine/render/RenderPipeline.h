#pragma once
// The render pipeline as recorded state: features add passes per camera at an event, render
// textures are kept by description (reallocated only when it changes), and passes bind global
// shader textures by name. Nothing draws; tests read what a frame would have done.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextureWrapMode.h"

namespace engine {
class Camera;

enum class GraphicsFormat { None, R32_SFloat, D24_UNorm_S8_UInt, R8G8B8A8_UNorm };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class CameraType { Game, SceneView, Preview };

struct RenderTextureDescriptor {
    int32_t width = 0;
    int32_t height = 0;
    int32_t msaaSamples = 1;
    GraphicsFormat colorFormat = GraphicsFormat::R8G8B8A8_UNorm;
    GraphicsFormat depthStencilFormat = GraphicsFormat::None;
    int32_t depthBufferBits = 0;
    bool operator==(const RenderTextureDescriptor&) const = default;
};

struct RenderTextureHandle {
    std::string name;
    RenderTextureDescriptor descriptor;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    int allocations = 0;  // times (re)allocated
    bool allocated = false;

    // Allocates when the description changed; true when it did.
    bool ReAllocateIfNeeded(const RenderTextureDescriptor& d, FilterMode f, TextureWrapMode w, std::string texName) {
        if (allocated && descriptor == d && filter == f && wrap == w && name == texName) return false;
        descriptor = d;
        filter = f;
        wrap = w;
        name = std::move(texName);
        allocated = true;
        ++allocations;
        return true;
    }
};

// A pipeline pass's material: the shader it runs (not the renderers' Material of Renderer.h, whose
// name it must not share).
struct ShaderMaterial {
    std::string shader;
};

class RenderPass {
public:
    explicit RenderPass(int32_t event) : renderPassEvent(event) {}
    virtual ~RenderPass() = default;
    int32_t renderPassEvent;
    virtual void OnCameraSetup(Camera* /*camera*/) {}
    virtual void Execute(Camera* camera) = 0;
};

// One frame's recording: the passes enqueued per camera (in order) and the global textures bound.
class RenderPipeline {
public:
    static RenderPipeline& Current() {
        static RenderPipeline p;
        return p;
    }
    std::map<const Camera*, std::vector<RenderPass*>> passes;
    std::map<std::string, const RenderTextureHandle*> globalTextures;

    void EnqueuePass(const Camera* camera, RenderPass* pass) { passes[camera].push_back(pass); }
    void SetGlobalTexture(const std::string& name, const RenderTextureHandle* texture) { globalTextures[name] = texture; }
    // Runs the enqueued passes of every camera (set-up, then execute) in the order enqueued.
    void ExecuteAll() {
        for (auto& [camera, list] : passes)
            for (RenderPass* p : list) {
                p->OnCameraSetup(const_cast<Camera*>(camera));
                p->Execute(const_cast<Camera*>(camera));
            }
    }
    void Clear() {
        passes.clear();
        globalTextures.clear();
    }
};

}  // namespace engine
