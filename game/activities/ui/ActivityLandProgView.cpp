/*
 * Keeps two counts apart: progress_, the newest known progress, and shown_, the progress the bar
 * was last told to show. Server values and unlocked tiles change progress_ only; the arrival of
 * flying items calls Arrive, which animates the bar from shown_ to progress_. rewardIndex_ follows
 * shown_ and names the segment being filled. When an animation crosses a threshold, its index goes
 * into pending_ and TryHandOut presents that reward as soon as the server's own value has reached
 * it too. OnRegister connects the countdown, the progress listener, the collect target and the
 * event bus, and OnUnregister takes them all down again.
 */
#include "game/activities/ui/ActivityLandProgView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/LongTween.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/guide/OperationsLands.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandRegistry.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/Haptics.h"
#include "game/activities/ui/RewardProgressPreviewDialog.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Item.h"
#include "model/Operations.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
constexpr int32_t kBoxType = 5;
constexpr float kSecondsPerBar = 2.5f;

// Null while the event bus object or its bus does not exist, so callers test the result before
// using it.
EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}

// Packs type and id into one number with the type in the last two digits: type 5 with id 12 gives
// 5 + 100 * 12 = 1205. Keys stay distinct only while types lie between 0 and 99.
int32_t KeyOf(const ::Core::Model::Component::Item::Item& item) { return item.type + 100 * item.id; }

// Assigns only a changed text, since OnTick and the count tween call this over and over with
// values that often format the same.
void SetText(engine::ui::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

std::string Fraction(int64_t count, int64_t total) { return std::to_string(count) + "/" + std::to_string(total); }
}  // namespace

void ActivityLandProgView::OnRegister() {
    UiEntity::OnRegister();
    // The bar belongs to the activity land's screen: on another land it stays hidden.
    if (const auto& scene = HomelandContext::LandDetail;
        scene && scene->LandType != 0 && scene->LandType != static_cast<int32_t>(LandType::Activity)) {
        // Data of an earlier registration is dropped too. The early return also skips the
        // countdown, the listener, the collect target and the bus subscription.
        land_.reset();
        prog_.reset();
        GetGameObject()->SetActive(false);
        return;
    }
    const int32_t landId = LandRegistry::CurrentLandId(static_cast<int32_t>(LandType::Activity));
    countDownKey_ = "activity_land_prog_" + std::to_string(landId);
    prog_.reset();
    land_ = OperationsLands::FindHolding(landId);
    if (land_)
        if (const auto* found = land_->landProgress.Find(landId)) prog_ = *found;
    if (prog_) {
        // IndexAbove takes the first threshold above a value, so the list has to rise. With
        // thresholds 10, 30, 20 the third is never picked: from 10 to 29 the answer is the 30, and
        // from 30 on there is none. Such a list is only logged; the bar still runs with it.
        const auto& rewards = prog_->progressReward.AsVector();
        for (size_t i = 1; i < rewards.size(); ++i)
            if (rewards[i] && rewards[i - 1] && rewards[i]->targetPg <= rewards[i - 1]->targetPg) {
                engine::Log::Warning("activity land " + std::to_string(landId) + ": reward thresholds out of order");
                break;
            }
    }
    // Both counts start at the server's value, so the first drawing shows the present state
    // without an animation.
    progress_ = shown_ = prog_ ? prog_->currentPg.Value() : 0;
    rewardIndex_ = IndexAbove(shown_);
    pending_ = -1;
    if (scoreImage) ItemIcons::SetIcon(scoreImage.Get(), scoreResType, static_cast<int32_t>(IconStyle::outline));
    Draw();
    DrawReward();

    auto* center = CountDownCenter::DefaultCenter();
    // A countdown left under the same key is ended first, so that only the one started below
    // reports to this view.
    if (center) center->StopCountDown(countDownKey_);
    if (land_ && land_->endTime >= 0) {
        // A land already over gives 0 instead of a negative time, and a very distant end is capped
        // because the countdown takes 32-bit seconds. With 0 left, OnTick writes the finished text
        // and no countdown starts.
        const int64_t left = std::clamp<int64_t>(land_->endTime - TimeKit::GetServerTime(), 0, std::numeric_limits<int32_t>::max());
        OnTick(static_cast<int32_t>(left));
        if (center && left >= 1)
            center->StartCountDown(static_cast<int32_t>(left), countDownKey_, CountDownCenter::Callback(this, &ActivityLandProgView::OnTick));
    } else {
        SetText(countDownText.Get(), "");  // no end: no count-down
    }

    if (prog_) prog_->currentPg.ViewRegister(::Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &ActivityLandProgView::OnServerProgress), this);
    if (scoreResType != 0) CollectTargetRegistry::Register(scoreResType, this);
    // subscribed_ keeps a repeated registration from subscribing twice, and tells OnUnregister
    // whether there is a subscription to remove.
    if (EventBus* bus = Bus(); bus && !subscribed_) {
        bus->Subscribe<EventAfterOperate>(EventHandler<EventAfterOperate>(this, &ActivityLandProgView::OnAfterOperate));
        subscribed_ = true;
    }
}

void ActivityLandProgView::OnUnregister() {
    UiEntity::OnUnregister();
    // The sequence is moved out of the member before it is killed, so its kill callback already
    // finds sequence_ empty. Killing without completing means that a threshold being crossed at
    // this moment does not enter pending_.
    if (auto s = std::move(sequence_); s && s->IsActive()) s->Kill(false);
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(countDownKey_);
    // Listener, resource type and event handler must be the same pairs that OnRegister passed in,
    // or the registries would keep pointing at this view.
    if (prog_) prog_->currentPg.ViewUnRegister(::Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &ActivityLandProgView::OnServerProgress));
    if (scoreResType != 0) CollectTargetRegistry::Remove(scoreResType, this);
    if (subscribed_) {
        if (EventBus* bus = Bus()) bus->Unsubscribe<EventAfterOperate>(EventHandler<EventAfterOperate>(this, &ActivityLandProgView::OnAfterOperate));
        subscribed_ = false;
    }
}

// Index of the first threshold strictly above value, so a threshold that is met exactly counts as
// crossed. With thresholds 10 and 30, a value of 9 gives 0, 10 gives 1 and 30 gives -1. Without
// progress data the result is -1 as well.
int32_t ActivityLandProgView::IndexAbove(int32_t value) const {
    if (!prog_) return -1;
    const auto& rewards = prog_->progressReward.AsVector();
    for (size_t i = 0; i < rewards.size(); ++i)
        if (rewards[i] && rewards[i]->targetPg > value) return static_cast<int32_t>(i);
    return -1;
}

// Answers 0 for an index outside the list. Callers rely on this for Target(-1), the lower end of
// the first segment.
int32_t ActivityLandProgView::Target(int32_t index) const {
    if (!prog_ || index < 0 || index >= prog_->progressReward.Count()) return 0;
    const auto& reward = prog_->progressReward.AsVector()[static_cast<size_t>(index)];
    return reward ? reward->targetPg : 0;
}

void ActivityLandProgView::Draw() {
    if (rewardIndex_ < 0) {
        if (slider) slider->SetValue(1.0f);
        SetText(sliderProgText.Get(), "Max");
        return;
    }
    // The bar and its text count within the segment, not from zero. With thresholds 10 and 30 and
    // 15 points shown, bottom is 10 and span 20, so the bar stands at 0.25 and the text reads
    // "5/20". A span of zero or less fills the bar instead of dividing by it.
    const int32_t top = Target(rewardIndex_), bottom = Target(rewardIndex_ - 1);
    const int32_t span = top - bottom;
    const float value = span > 0 ? std::clamp(static_cast<float>(shown_ - bottom) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
    if (slider) slider->SetValue(value);
    SetText(sliderProgText.Get(), Fraction(shown_ - bottom, span));
}

// The reward's first item alone decides what is shown: a box goes to boxDisplayItem, anything else
// to displayItem, and the other one is hidden. With no next reward, or an empty one, both are
// hidden.
void ActivityLandProgView::DrawReward() {
    const ::Core::Model::Component::Item::Item* first = nullptr;
    if (rewardIndex_ >= 0) {
        const auto& reward = prog_->progressReward.AsVector()[static_cast<size_t>(rewardIndex_)];
        if (reward && !reward->reward.empty() && reward->reward.front()) first = reward->reward.front().get();
    }
    const bool box = first && first->type == kBoxType;
    RewardDisplayItem* shown = first ? (box ? boxDisplayItem.Get() : displayItem.Get()) : nullptr;
    RewardDisplayItem* hidden = first ? (box ? displayItem.Get() : boxDisplayItem.Get()) : nullptr;
    if (!first) {
        if (displayItem) displayItem->GetGameObject()->SetActive(false);
        if (boxDisplayItem) boxDisplayItem->GetGameObject()->SetActive(false);
        return;
    }
    if (hidden) hidden->GetGameObject()->SetActive(false);
    if (shown) {
        shown->GetGameObject()->SetActive(true);
        shown->SetItem(protocol::ItemFromKey(KeyOf(*first), first->count));
    }
}

void ActivityLandProgView::OnTick(int32_t remaining) {
    SetText(countDownText.Get(), remaining < 1 ? engine::Localization::Get("ui_activity_common_function_time_finish")
                                               : TimeKit::TimeLeftFormat(remaining));
}

// The bar does not move here; that waits for the flying items. A reward held back in pending_ may
// have become due, though, so it is tried at once.
void ActivityLandProgView::OnServerProgress(int32_t value) {
    progress_ = value;
    TryHandOut();
}

// Counts one point for each tile in the reply that is now unlocked. The sum is an estimate: the
// next server value replaces progress_ and is not added to it.
void ActivityLandProgView::OnAfterOperate(const EventAfterOperate& e) {
    if (!e.Resp || e.Resp->behavior() != public_::ElementOperateUnlockTile) return;
    int32_t unlocked = 0;
    for (const auto& entry : e.Resp->resplist())
        if (LandDetailExtensions::IsTileUnlocked(entry.id())) ++unlocked;
    progress_ += unlocked;
}

void ActivityLandProgView::Arrive() {
    // Animate sets shown_ to progress_ as it starts, so later arrivals of the same flight find
    // both equal and do not restart the bar.
    if (progress_ == shown_) return;
    if (auto* particle = scoreParticle.Get()) particle->Play();
    Animate();
}

// A copy of the reward icon 30 above it grows in 0.2 s, waits 0.12 s, then rises 50 while it fades
// out in 0.5 s, and goes.
engine::tween::TweenPtr ActivityLandProgView::RisingCopyOf(engine::Transform* icon) {
    engine::Ref<ActivityLandProgView> self(this);
    engine::Ref<engine::Transform> source(icon);
    auto copy = engine::tween::NewSequence();
    // The copy does not exist yet while the sequence is being put together. The steps share this
    // holder, which the first callback fills when the sequence gets there.
    auto made = std::make_shared<engine::Ref<engine::GameObject>>();
    auto grow = engine::tween::ToFloat([] { return 0.0f; },
                                       [made](const float& s) {
                                           if (engine::GameObject* go = made->Get()) go->GetTransform()->SetLocalScale({s, s, s});
                                       },
                                       1.0f, 0.2f);
    if (itemAnimCurve) grow->SetEase(itemAnimCurve);
    copy->AppendCallback([self, source, made] {
        if (!self || !source) return;
        engine::GameObject* go = engine::Instantiate(source->GetGameObject(), source->Parent(), false);
        go->GetTransform()->SetLocalPosition(source->LocalPosition() + engine::Vector3{0, 30, 0});
        // Starts at scale zero because the grow tween begins there; otherwise the copy would flash
        // up at full size first.
        go->GetTransform()->SetLocalScale({0, 0, 0});
        go->GetOrAddComponent<engine::ui::CanvasGroup>()->alpha = 1;
        *made = engine::Ref<engine::GameObject>(go);
        self->rising_ = *made;
        if (auto* particle = self->itemParticle.Get()) particle->Play();
    });
    copy->Append(grow);
    copy->AppendInterval(0.12f);
    // dy is added to the 30 the copy starts with, so it ends 80 above the icon. The icon's
    // position is read at every step, so the copy follows if the icon moves.
    auto rise = engine::tween::ToFloat([] { return 0.0f; },
                                       [made, source](const float& dy) {
                                           engine::GameObject* go = made->Get();
                                           if (!go || !source) return;
                                           go->GetTransform()->SetLocalPosition(source->LocalPosition() + engine::Vector3{0, 30 + dy, 0});
                                       },
                                       50.0f, 0.5f);
    auto fade = engine::tween::ToFloat([] { return 1.0f; },
                                       [made](const float& a) {
                                           if (engine::GameObject* go = made->Get())
                                               if (auto* group = go->GetComponent<engine::ui::CanvasGroup>()) group->alpha = a;
                                       },
                                       0.0f, 0.5f);
    fade->SetEase(engine::tween::Ease::InSine);
    copy->Append(rise);
    copy->Join(fade);
    // Set for both completion and kill, so the copy is removed whether or not it finished rising.
    auto gone = [made] {
        if (engine::GameObject* go = made->Get()) engine::Destroy(go);
    };
    copy->OnComplete(gone);
    copy->OnKill(gone);
    return copy;
}

engine::tween::TweenPtr ActivityLandProgView::BarStep(float to, int32_t from, int32_t count, int32_t total) {
    const float current = slider ? slider->value() : 0.0f;
    const float seconds = std::fabs(to - current) * kSecondsPerBar;
    engine::Ref<ActivityLandProgView> self(this);
    auto step = engine::tween::NewSequence();
    step->Append(engine::tween::ToFloat([self] { return self && self->slider ? self->slider->value() : 0.0f; },
                                        [self](const float& v) {
                                            if (self && self->slider) self->slider->SetValue(v);
                                        },
                                        to, seconds));
    step->Join(engine::tween::ToLong([from] { return int64_t(from); },
                                     [self, total](const int64_t& c) {
                                         if (self) SetText(self->sliderProgText.Get(), Fraction(c, total));
                                     },
                                     count, seconds));
    return step;
}

void ActivityLandProgView::Animate() {
    // The old values are kept before the members move on, because the start of the count text and
    // the test for a crossed threshold need them.
    const int32_t fromShown = shown_, fromIndex = rewardIndex_;
    shown_ = progress_;
    rewardIndex_ = IndexAbove(shown_);
    if (fromIndex < 0 && rewardIndex_ < 0) return;  // past the last threshold: nothing moves
    if (auto s = std::move(sequence_); s && s->IsActive()) s->Kill(true);
    engine::Ref<ActivityLandProgView> self(this);
    // Progress that went back, or a jump that cannot be told as one segment: drawn at once.
    if (fromIndex < 0 || shown_ < fromShown || (rewardIndex_ >= 0 && rewardIndex_ < fromIndex)) {
        Draw();
        DrawReward();
        return;
    }
    sequence_ = engine::tween::NewSequence();
    sequence_->SetLink(GetGameObject());
    // Redraws from shown_ and rewardIndex_ when the sequence is killed, so a run stopped halfway
    // leaves neither a part-filled bar nor the previous reward behind.
    sequence_->OnKill([self] {
        if (!self) return;
        if (engine::GameObject* copy = self->rising_.Get()) engine::Destroy(copy);  // stopped before it rose
        self->Draw();
        self->DrawReward();
    });
    // No threshold was crossed, so one step is enough. With thresholds 10 and 30, going from 12 to
    // 20 moves the bar to 0.5 and the text from "2/20" to "10/20".
    if (rewardIndex_ == fromIndex) {
        const int32_t top = Target(rewardIndex_), bottom = Target(rewardIndex_ - 1), span = top - bottom;
        const float to = span > 0 ? std::clamp(static_cast<float>(shown_ - bottom) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
        sequence_->Append(BarStep(to, fromShown - bottom, shown_ - bottom, span));
        return;
    }
    // A crossing first fills the old segment to its end; the new segment is drawn in one go after
    // the pop. With thresholds 10, 30 and 50, going from 25 to 34 runs the text from "15/20" to
    // "20/20", then shows "4/20".
    const int32_t top = Target(fromIndex), bottom = Target(fromIndex - 1), span = top - bottom;
    sequence_->Append(BarStep(1.0f, fromShown - bottom, span, span));
    if (engine::Transform* icon = itemRect.Get()) {
        // The pop: the icon bounces out and back with the next reward, its rising copy beside it.
        auto up = engine::tween::DOScale(icon, {1.2f, 1.2f, 1.2f}, 0.1f);
        up->SetEase(engine::tween::Ease::OutSine);
        auto down = engine::tween::DOScale(icon, {0.0f, 0.0f, 0.0f}, 0.15f);
        down->SetEase(engine::tween::Ease::InSine);
        auto back = engine::tween::DOScale(icon, {1.0f, 1.0f, 1.0f}, 0.1f);
        back->SetEase(engine::tween::Ease::OutBack);
        auto pop = engine::tween::NewSequence();
        pop->Append(up);
        pop->Append(down);
        // The reward is swapped while the icon is at scale zero, so the change itself is not seen.
        pop->AppendCallback([self] {
            if (self) self->DrawReward();
        });
        pop->Append(back);
        pop->AppendCallback([self] {
            if (self) self->Draw();
        });
        sequence_->Append(pop);
        sequence_->Join(RisingCopyOf(icon));
    }
    // The reward waits for the whole animation to complete. TryHandOut follows directly because
    // the server may have reached the threshold long before, and then no further progress update
    // need come.
    sequence_->OnComplete([self, fromIndex] {
        if (!self) return;
        self->pending_ = fromIndex;
        self->TryHandOut();
    });
}

void ActivityLandProgView::TryHandOut() {
    if (pending_ < 0 || !prog_) return;
    // Compares with the server's value and not with progress_, which may hold points counted here
    // ahead of the server.
    if (prog_->currentPg.Value() < Target(pending_)) return;  // the server has not reached it yet
    const auto reward = prog_->progressReward.AsVector()[static_cast<size_t>(pending_)];
    // Cleared before anything is presented, so another progress update cannot hand out the same
    // reward again.
    pending_ = -1;
    if (!reward || reward->reward.empty() || !reward->reward.front()) return;
    if (reward->reward.front()->type == kBoxType) {
        std::vector<public_::Item> items;
        for (const auto& item : reward->reward)
            if (item) items.push_back(protocol::ItemFromKey(KeyOf(*item), item->count));
        RewardPresenter::ShowRewardBox(items, {}).Forget();
        return;
    }
    for (const auto& item : reward->reward) {
        if (!item) continue;
        // Walks a copy of the target list, so a target that registers or leaves during RefreshNow
        // does not disturb the loop.
        if (const auto* targets = CollectTargetRegistry::Targets(KeyOf(*item)))
            for (IResourceCounter* target : std::vector<IResourceCounter*>(*targets))
                if (target) target->RefreshNow();
    }
}

// A landing point that was set wins; after it come the score icon and, without one, the view's own
// position.
engine::Vector3 ActivityLandProgView::LandingPosition() {
    if (landingPoint_) return *landingPoint_;
    return iconRect ? iconRect->Position() : GetGameObject()->GetTransform()->Position();
}

void ActivityLandProgView::CaptureTarget() {
    Arrive();
    // Vibrates on every capture, even when Arrive found nothing to animate.
    Haptics::VibrateMs(10);
}

void ActivityLandProgView::Receive(std::function<void()> caughtUp) {
    Arrive();
    // Called as soon as the animation has been started, not when it has finished.
    if (caughtUp) caughtUp();
}

void ActivityLandProgView::OnPreviewTreasureBox() {
    auto* bubbles = BubbleController::Instance();
    RewardDisplayItem* anchor = boxDisplayItem.Get();
    if (!bubbles || !anchor || rewardIndex_ < 0 || !prog_) return;
    const auto& reward = prog_->progressReward.AsVector()[static_cast<size_t>(rewardIndex_)];
    if (!reward || reward->reward.empty() || !reward->reward.front()) return;
    const int32_t key = KeyOf(*reward->reward.front());
    const auto* box = BoxConfigs::FindFixBox(key);
    if (!box) {
        engine::Log::Warning("activity land progress: unknown box " + std::to_string(key));
        return;
    }
    TreasureBoxBubbleContext context;
    context.target = anchor->GetTransform();
    context.rewards = box->rewards;
    // The offsets are copied, so the callback does not depend on this view still existing when the
    // bubble appears.
    const float x = boxTipOffset.x, y = boxTipOffset.y;
    context.onShow = [x, y](TipsBubbleBase* bubble) { bubble->SetOffset(x, y); };
    bubbles->ShowTreasureBoxPreview(context);
}

void ActivityLandProgView::OnButtonShowPreviewDialog() {
    RewardProgressPreviewDialog::RegisterTemplates();
    DialogUtil::ShowDialog<RewardProgressPreviewDialog>(std::make_shared<RewardProgressContext>(), DialogShowOption::kStack);
}

void ActivityLandProgView::OnDestroy() { Release(); }
