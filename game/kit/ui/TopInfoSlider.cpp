/*
 * Drives a progress bar and its text from a value and a maximum, either at once or with a linear
 * fill. Both forms store the numbers first and write the final text immediately.
 */
#include "game/kit/ui/TopInfoSlider.h"

#include "foundation/components/WrappedSlider.h"
#include "game/items/ItemAssets.h"

void TopInfoSlider::SetValue(int64_t value, int64_t maximum) {
    current = value;
    // Avoids a division by zero. The ratio is not clamped here: 250 of 1000 gives 0.25, and 1500
    // of 1000 gives 1.5.
    max = maximum == 0 ? 1 : maximum;
    if (slider) slider->SetValue(static_cast<float>(current) / static_cast<float>(max));
    RefreshText(value, maximum);
}

void TopInfoSlider::SetValueAnimated(int64_t value, int64_t maximum) {
    // Two fills running together would both write the bar.
    if (fillTween) fillTween->Kill();
    current = value;
    max = maximum == 0 ? 1 : maximum;
    const float target = static_cast<float>(current) / static_cast<float>(max);
    if (slider) {
        const float present = slider->value();
        // A bar at 0.8 with target 0.3 restarts from 0; one at 0.3 with target 0.8 goes on from
        // 0.3.
        const float start = present > target ? 0.0f : present;
        // The callbacks capture the slider, not this object, and the tween is linked to the
        // slider's object.
        WrappedSlider* bar = slider;
        bar->SetValue(start);
        fillTween = engine::tween::ToFloat([bar] { return bar->value(); }, [bar](const float& v) { bar->SetValue(v); }, target,
                                           kFillTime);
        fillTween->SetEase(engine::tween::Ease::Linear).SetLink(slider->GetGameObject());
    }
    RefreshText(value, maximum);
}

void TopInfoSlider::RefreshText(int64_t value, int64_t maximum) {
    if (!slider || !slider->progressText) return;
    slider->progressText->text = ItemAssets::ShortNumber(value) + "/" + ItemAssets::ShortNumber(maximum == 0 ? 1 : maximum);
}

void TopInfoSlider::OnDestroy() {
    if (fillTween) fillTween->Kill();
}
