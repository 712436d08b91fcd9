#pragma once
// Renderers as data: a renderer with a material (colour, main texture, named float properties)
// and a sprite renderer (sprite and colour). A renderer's own material is a copy: changing it
// leaves the shared one alone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Material : public Object {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture2D> mainTexture;
    std::map<std::string, float> floats;
    void Destroy() { MarkDestroyed(); }

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // 0 for a property it does not have.
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    bool HasProperty(const std::string& name) const { return floats.count(name) != 0; }
    // Colours by property id (Shader::PropertyToID).
    std::map<int32_t, Color> colors;
    void SetColor(int32_t id, const Color& value) { colors[id] = value; }
    bool HasColor(int32_t id) const { return colors.count(id) != 0; }
    // Vector properties by name ("_Tiling"); zero for one it does not have.
    std::map<std::string, Vector4> vectors;
    void SetVector(const std::string& name, const Vector4& value) { vectors[name] = value; }
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? Vector4{} : it->second;
    }
    // The main colour's alpha.
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    std::shared_ptr<Material> Copy() const {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->mainTexture = mainTexture;
        m->floats = floats;
        m->colors = colors;
        m->vectors = vectors;
        return m;
    }
};

class Renderer : public Clonable<Renderer, Component> {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();  // the shared material
    bool enabled = true;

    // The renderer's own copy of its material, made on first use.
    Material& OwnMaterial() {
        if (!ownMaterial_) {
            ownMaterial_ = material ? material->Copy() : std::make_shared<Material>();
            material = ownMaterial_;
        }
        return *ownMaterial_;
    }

    // The property block of one material slot (empty when none was set).
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex = 0) { blocks_[materialIndex] = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex = 0) const {
        auto it = blocks_.find(materialIndex);
        out = it == blocks_.end() ? MaterialPropertyBlock{} : it->second;
    }

private:
    std::shared_ptr<Material> ownMaterial_;
    std::map<int, MaterialPropertyBlock> blocks_;
};

class SpriteRenderer : public Clonable<SpriteRenderer, Component> {
public:
    std::shared_ptr<ui::Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t sortingOrder = 0;  // drawn over lower orders
};

}  // namespace engine
