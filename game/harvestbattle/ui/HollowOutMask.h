#pragma once
// An interface graphic covering its rectangle except a hole over a target rectangle with rounded
// corners (radius: the hole's width / `Radius`, at most half the width); taps in the hole pass
// through, taps elsewhere are the mask's. It builds its own mesh: 8 + 4 (n + 2) vertices and
// 8 + 4 n triangles for n = `TriangleNum` (1 .. 1000).
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/MeshGraphic.h"

class HollowOutMask : public engine::ui::MeshGraphic, public engine::ui::ICanvasRaycastFilter {
public:
    float Radius = 10;
    int32_t TriangleNum = 6;
    engine::ui::RectTransform* _target = nullptr;
    engine::ui::RectTransform* selfRect = nullptr;
    engine::Vector2 innerMax{}, innerMin{}, outerMax{}, outerMin{};
    bool realtimeRefresh = false;
    bool ShowHollowOut = true;

    void Awake() override;
    void Update() override;
    // The hole and the outer rectangle from `_target` and `selfRect` (nothing without a target).
    void RefreshRects();
    void OnPopulateMesh(engine::ui::MeshBuilder& builder) override;
    // True when the mask takes a tap at a screen point (no target, or outside it).
    bool PassesRay(engine::Vector2 screenPoint, const engine::Camera* camera) const;
    using engine::ui::Graphic::IsRaycastLocationValid;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* camera) const override {
        return PassesRay(screenPoint, camera);
    }
    static engine::Vector2 ToUv(engine::Vector2 p, float width, float height);
    static void AddFanVertex(engine::Vector2 position, float width, float height, engine::ui::MeshBuilder& builder,
                             const engine::ui::UIVertex& vertex);
};
