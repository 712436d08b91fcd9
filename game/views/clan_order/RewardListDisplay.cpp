/*
 * Plays the reward popup as one tween sequence per item, then waits for a tap and reports the
 * close after a delay. The ready_ and closing_ flags gate the tap: it counts only after the last
 * item has grown, and only once.
 */
#include "game/views/clan_order/RewardListDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

// Gives 0 at t = 0 and 1 at t = 1, with a peak of about 1.1 near t = 0.58, which is the overshoot.
float RewardListDisplay::OutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

RewardListDisplay::~RewardListDisplay() {
    // The callbacks capture this, so no tween may outlive the display.
    for (auto& t : tweens_)
        if (t) t->Kill();
}

void RewardListDisplay::ShowItems(const std::vector<std::string>& items) {
    ready_ = closing_ = false;
    if (auto* hint = tapText.Get()) hint->GetTransform()->SetLocalScale({0, 0, 0});
    engine::GameObject* parent = iconsTra.Get() ? iconsTra.Get() : SceneObject();
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* view = engine::GameObject::Create(items[i], parent->GetTransform());
        view->GetTransform()->SetLocalScale({0, 0, 0});
        views_.emplace_back(view);
        engine::Ref<engine::GameObject> ref(view);
        auto seq = tw::NewSequence();
        // The third item (i = 2) waits 0.2 s and is full size at 0.55 s.
        seq->AppendInterval(float(i) * kItemDelay);
        auto grow = tw::ToFloat([] { return 0.0f; },
                                [ref](const float& v) {
                                    const float s = OutBack(v);
                                    if (ref) ref->GetTransform()->SetLocalScale({s, s, s});
                                },
                                1.0f, kItemGrow);
        // OutBack already shapes the raw 0 to 1 value, so another ease here would bend the curve
        // twice.
        grow->SetEase(tw::Ease::Linear);
        seq->Append(grow);
        seq->SetLink(view);
        // All items grow for the same time and the last starts latest, so its end marks the end of
        // the whole run.
        if (i + 1 == items.size()) seq->OnComplete([this] { OnItemsShown(); });
        tweens_.push_back(seq);
    }
    if (items.empty()) OnItemsShown();
}

void RewardListDisplay::OnItemsShown() {
    ready_ = true;
    if (auto* hint = tapText.Get()) hint->GetTransform()->SetLocalScale({1, 1, 1});
}

void RewardListDisplay::OnClickNext() {
    if (!ready_ || closing_) return;
    closing_ = true;
    auto close = tw::DelayedCall(kFadeTime, [this] {
        if (onClosed) onClosed();
    });
    close->SetLink(SceneObject());
    tweens_.push_back(close);
}
