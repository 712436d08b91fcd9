#pragma once
// Interface graphics as data: a colour and a ray-cast flag on an object with a RectTransform.
// Enabled graphics on active objects are the candidates of the interface ray cast.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Material;
class Texture2D;
}
namespace engine::ui {

class Graphic : public Behaviour {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    RectTransform* GetRectTransform() { return RectTransform::Of(GetGameObject()); }

    void OnEnable() override;
    void OnDisable() override;
    // Whether a point (canvas units) inside the rectangle `r` hits the graphic.
    virtual bool IsRaycastLocationValid(Vector2 /*point*/, const Rect& /*r*/) const { return true; }

    // Enabled graphics on active objects, in the order they were enabled.
    static const std::vector<Graphic*>& Active();
};

// A picture with its size in pixels.
struct Sprite {
    std::string name;
    Vector2 size;
    // The texture it shows (the whole of it), when made from one; its pivot as fractions.
    std::shared_ptr<Texture2D> texture;
    Vector2 pivot{0.5f, 0.5f};
    // Optional alpha mask, row by row from the bottom, maskWidth x maskHeight values 0..255.
    std::vector<uint8_t> alphaMask;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    // Alpha 0..1 at a point given as fractions of the sprite (1 without a mask).
    float AlphaAt(Vector2 uv) const;
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;  // none: the default interface material
    // Points of the sprite whose alpha is below this ignore the pointer (0: the whole rectangle).
    float alphaHitTestMinimumThreshold = 0.0f;
    // Share of the picture drawn, 0..1 (a mark or bar revealed by filling).
    float fillAmount = 1.0f;
    bool IsRaycastLocationValid(Vector2 point, const Rect& r) const override;
    // Size delta = the sprite's size (nothing without a sprite).
    void SetNativeSize();
};

}  // namespace engine::ui
