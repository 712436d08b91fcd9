#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<Graphic*>& List() {
    static std::vector<Graphic*> list;
    return list;
}
}  // namespace

void Graphic::OnEnable() {
    auto& l = List();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Graphic::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Graphic*>& Graphic::Active() { return List(); }

float Sprite::AlphaAt(Vector2 uv) const {
    if (maskWidth <= 0 || maskHeight <= 0 || alphaMask.size() < static_cast<size_t>(maskWidth) * maskHeight) return 1.0f;
    const int x = std::clamp(static_cast<int>(uv.x * maskWidth), 0, maskWidth - 1);
    const int y = std::clamp(static_cast<int>(uv.y * maskHeight), 0, maskHeight - 1);
    return alphaMask[static_cast<size_t>(y) * maskWidth + x] / 255.0f;
}

bool Image::IsRaycastLocationValid(Vector2 point, const Rect& r) const {
    if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) return true;
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector2 uv{(point.x - r.x) / r.width, (point.y - r.y) / r.height};
    return sprite->AlphaAt(uv) >= alphaHitTestMinimumThreshold;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetRectTransform()) rt->sizeDelta = sprite->size;
}

}  // namespace engine::ui
