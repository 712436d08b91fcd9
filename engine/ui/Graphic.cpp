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

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetRectTransform()) rt->sizeDelta = sprite->size;
}

}  // namespace engine::ui
