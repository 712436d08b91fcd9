#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/render/EffectJournal.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& Order() {
    static std::vector<VirtualCamera*> order;
    return order;
}
}  // namespace

void VirtualCamera::OnEnable() {
    auto& order = Order();
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    order.push_back(this);
    EffectJournal::Add(EffectJournal::Kind::CameraEnable, Name());
}

void VirtualCamera::OnDisable() {
    auto& order = Order();
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    EffectJournal::Add(EffectJournal::Kind::CameraRelease, Name());
}

VirtualCamera* VirtualCamera::Live() { return Order().empty() ? nullptr : Order().back(); }

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return Order(); }

float ScreenAspect() {
    const int32_t h = Screen::height();
    return h == 0 ? 1.0f : static_cast<float>(Screen::width()) / static_cast<float>(h);
}

}  // namespace engine
