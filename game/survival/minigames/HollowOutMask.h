#pragma once
// An interface graphic covering its rectangle except a hole over a target rectangle with rounded
// corners (radius: the hole's width / `Radius`, at most half the width); taps in the hole pass
// through, taps elsewhere are the mask's. It builds its own mesh: 8 + 4 (n + 2) vertices and
// 8 + 4 n triangles for n = `TriangleNum` (1 .. 1000).
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {
class Camera;
}

class HollowOutMask : public engine::ui::Graphic {
public:
    float Radius = 10;
    int32_t TriangleNum = 6;
    engine::ui::RectTransform* _target = nullptr;
    engine::ui::RectTransform* selfRect = nullptr;
    engine::Vector2 innerMax{}, innerMin{}, outerMax{}, outerMin{};
    bool realtimeRefresh = false;
    bool ShowHollowOut = true;
    bool dirty = true;

    void Awake() override;
    void Update() override;
    void RefreshRects();
    void OnPopulateMesh(engine::ui::MeshBuilder& builder);
    // True when the mask takes a tap at a screen point (no target, or outside it).
    bool PassesRay(engine::Vector2 screenPoint, const engine::Camera* camera) const;
    bool IsRaycastLocationValid(engine::Vector2 point, const engine::Rect& r) const override;
    static engine::Vector2 ToUv(engine::Vector2 p, float width, float height);
};
