/*
 * Shows the plant weight of the enclosing harvest area on a text label, refreshed at each update,
 * and pulses the label on request. Start stores the area and the label's resting scale, so it has
 * to run before Play. The pulse grows from that scale and Restore puts it back.
 */
#include "game/harvestbattle/ui/DebugCount.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/HarvestMapView.h"

namespace {

// Unclamped linear blend: white to red at t = 0.25 gives (1, 0.75, 0.75, 1).
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

}  // namespace

void DebugCount::Start() {
    area_ = engine::Ref<HarvestAreaTrigger>(GetComponentInParent<HarvestAreaTrigger>());
    if (engine::ui::Text* label = count.Get()) scale_ = label->GetTransform()->LocalScale();
}

void DebugCount::Update() {
    if (engine::ui::Text* label = count.Get()) label->text = std::to_string(HarvestMapQueries::GetAreaWeight(area_.Get()));
}

void DebugCount::Play() {
    engine::ui::Text* label = count.Get();
    if (!label) return;
    // Ending the old pulse first brings the label back to rest through its kill handler, so pulses
    // never stack.
    if (pulse_) pulse_->Kill();
    engine::Ref<engine::ui::Text> ref(label);
    auto tint = [ref](engine::Color from, engine::Color to) {
        auto t = std::make_shared<float>(0.0f);
        return engine::tween::ToFloat([t] { return *t; },
                                      [ref, t, from, to](const float& v) {
                                          *t = v;
                                          if (engine::ui::Text* l = ref.Get()) l->color = Mix(from, to, v);
                                      },
                                      1.0f, 1.0f);
    };
    // Append starts a new second and Join runs beside it, so growth goes with reddening and
    // shrinking with whitening.
    pulse_ = engine::tween::NewSequence();
    pulse_->Append(engine::tween::DOScale(label->GetTransform(), scale_ * 3.0f, 1.0f));
    pulse_->Join(tint(kWhite, kRed));
    pulse_->Append(engine::tween::DOScale(label->GetTransform(), scale_, 1.0f));
    pulse_->Join(tint(kRed, kWhite));
    // The handler holds a Ref, so it does nothing once the component is gone.
    engine::Ref<DebugCount> self(this);
    pulse_->OnKill([self] {  // also after completing
        if (DebugCount* d = self.Get()) d->Restore();
    });
    pulse_->SetLink(GetGameObject());
}

void DebugCount::Restore() {
    if (engine::ui::Text* label = count.Get()) {
        label->GetTransform()->SetLocalScale(scale_);
        label->color = kWhite;
    }
}
