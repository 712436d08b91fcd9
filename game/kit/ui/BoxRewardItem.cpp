/*
 * Fills a reward cell and animates a multiplied reward. SetData gives the plain state with the
 * badge hidden; ShowMultiple replaces the item and runs one sequence that waits, pops the badge in
 * and counts the number up through ShowCount. The sequence is kept in badge_ so that a second call
 * or the object's destruction can kill it.
 */
#include "game/kit/ui/BoxRewardItem.h"

#include "engine/base/Format.h"
#include "engine/base/Number.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemIcons.h"
#include "protocol/model/ItemKey.h"

void BoxRewardItem::SetData(const public_::Item& item, std::function<void(BoxRewardItem*)> bubbleAction) {
    Item = item;
    bubbleAction_ = std::move(bubbleAction);
    if (icon) ItemIcons::SetIcon(icon.Get(), protocol::ItemKeyOf(item));
    ShowCount(static_cast<double>(item.count()));
    if (multipleText) multipleText->GetGameObject()->SetActive(false);
    engine::tween::DOScale(GetTransform(), {1, 1, 1}, 0.2f)->SetLink(GetGameObject());
}

void BoxRewardItem::ShowCount(double value) {
    // The value is rounded for display, so a tween step of 2.6 reads 3.
    if (rewardNumText) rewardNumText->text = engine::Format("{0}", static_cast<int64_t>(engine::Math::Round(value)));
}

void BoxRewardItem::ShowMultiple(const public_::Item& item, int multiplier, float delay) {
    Item = item;
    if (multipleText) {
        multipleText->text = engine::Format("x{0}", multiplier);
        multipleText->GetTransform()->SetLocalScale({2, 2, 2});
    }
    // The earlier sequence has to go first, or two would write the same count and badge scale.
    if (badge_) badge_->Kill();
    badge_ = engine::tween::NewSequence();
    badge_->SetLink(GetGameObject());
    badge_->AppendInterval(delay);
    badge_->AppendCallback([this] {
        if (multipleText) multipleText->GetGameObject()->SetActive(true);
    });
    if (multipleText) badge_->Append(engine::tween::DOScale(multipleText->GetTransform(), {1, 1, 1}, 0.2f)->SetEase(engine::tween::Ease::OutSine).shared_from_this());
    const double target = static_cast<double>(item.count());
    // Shared by the getter and the setter, which outlive this call. Starting at 0 makes the number
    // count up from nothing, not from the previous count.
    auto shown = std::make_shared<double>(0);
    auto count = engine::tween::To<double>([shown] { return *shown; },
                                           [this, shown](const double& v) {
                                               *shown = v;
                                               ShowCount(v);
                                           },
                                           target, 0.5f);
    // Joined, not appended, so the count runs beside the badge's scaling: with a delay of 0.5 the
    // badge settles at 0.7 s and the count ends at 1.0 s.
    badge_->Join(count);
}

void BoxRewardItem::ShowBubbleTip() {
    if (bubbleAction_) bubbleAction_(this);
}

void BoxRewardItem::OnDestroy() {
    if (badge_) badge_->Kill();
    badge_.reset();
}
