/*
 * Drives a box opening as a small state machine over tweens. Show flies the box in, landing moves
 * Start to Idle, the first tap moves to Open, the end of the reward sequence to OpenOver, and the
 * second tap to OnOverAnim and the delayed Close. The button becomes interactable after both the
 * landing and the arrival of the rewards, in either order. Callbacks hold engine::Ref handles and
 * test them, since the objects may be destroyed while a tween is pending.
 */
#include "game/items/ui/TreasureRewardDialog.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/CurvePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemAssets.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemKeys.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Resource.h"

namespace tw = engine::tween;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

tw::TweenPtr Eased(tw::TweenPtr t, tw::Ease e) {
    t->SetEase(e);
    return t;
}

// Tweens the world position through a weak handle: once the transform is gone the getter yields
// zero and the setter does nothing.
tw::TweenPtr MoveWorld(engine::Transform* t, engine::Vector3 end, float duration) {
    engine::Ref<engine::Transform> ref(t);
    auto tween = tw::ToVector3([ref] { return ref ? ref->Position() : engine::Vector3{}; },
                               [ref](const engine::Vector3& v) {
                                   if (ref) ref->SetPosition(v);
                               },
                               end, duration);
    tween->SetLink(t->GetGameObject());
    return tween;
}

void Sfx(const char* name) { AudioController::Instance().PlayOneShotSfx(name, 1); }
}  // namespace

// --- box

void BoxAnimEvent::OnAnimBoxOpen() {
    if (OnBoxOpen) OnBoxOpen();
}
void BoxAnimEvent::OnAnimJump() { Sfx("chest_jump"); }
void BoxAnimEvent::OnAnimLand() { Sfx("chest_land"); }

void RewardBoxController::PlayIdle() {
    if (controller) controller->SetTrigger(kIdle);
}

// `onOpened` is run by the animation event and not by the trigger, so the open clip has to raise
// OnAnimBoxOpen on `animEvent`. The handler is stored before the trigger is set so that it is in
// place when the event comes.
void RewardBoxController::PlayOpen(std::function<void()> onOpened) {
    if (animEvent) animEvent->OnBoxOpen = std::move(onOpened);
    if (controller) controller->SetTrigger(kOpen);
}

// --- reward icon

void RewardItemView::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* view = root.AddComponent<RewardItemView>();
        view->item = RewardDisplayItem::Build(root.GetTransform());
        view->numText = Node(root.GetTransform(), "Num")->AddComponent<engine::ui::Text>();
    });
}

// Expects the caller to have placed the icon at its starting position and scale; the tweens run
// from wherever it is now.
void RewardItemView::FlyIn(const public_::Item& r, const engine::Vector3& target) {
    reward = r;
    if (item) item->SetItem(r);
    MoveTo(target);
    if (auto* display = CollectTargetRegistry::Find(ItemKeys::KeyOf(r))) display->RefreshNow();
}

void RewardItemView::Show(const public_::Item& r) {
    reward = r;
    if (item) item->SetItem(r);
    CountUp();
}

// Grows and moves the icon together in 0.3 s. Counting and bobbing wait for the end, because
// StartFloat takes the landing height as its base and would fight the move over the position.
void RewardItemView::MoveTo(const engine::Vector3& target) {
    auto seq = tw::NewSequence();
    seq->Append(Eased(tw::DOScale(GetTransform(), {1, 1, 1}, 0.3f), tw::Ease::OutQuad));
    seq->Join(Eased(MoveWorld(GetTransform(), target, 0.3f), tw::Ease::InOutQuad));
    seq->OnComplete([self = engine::Ref<RewardItemView>(this)] {
        if (!self) return;
        self->CountUp();
        self->StartFloat();
    });
    seq->SetLink(GetGameObject());
}

void RewardItemView::CountUp() {
    // A count of 0 or 1 leaves the number text untouched.
    if (reward.count() <= 1 || !numText) return;
    const float count = static_cast<float>(reward.count());
    engine::Ref<engine::ui::Text> text(numText);
    // Shared by the getter and the setter, which outlive this call; it holds the tween's current
    // number.
    auto value = std::make_shared<float>(0.0f);
    auto seq = tw::NewSequence();
    seq->AppendInterval(0.5f);
    seq->Append(tw::ToFloat([value] { return *value; },
                            [value, text](const float& v) {
                                *value = v;
                                // Rounds to the nearest whole number, so 7.6 shows as 8.
                                if (text) text->text = std::to_string(static_cast<int64_t>(std::lround(v)));
                            },
                            count, 1.0f));
    seq->SetLink(GetGameObject());
}

// Bobs without end between the present height and 0.2 above it, one second each way.
void RewardItemView::StartFloat() {
    // A running bob is stopped first, so that two tweens do not write the same height.
    if (floatTween) floatTween->Kill(false);
    engine::Ref<engine::Transform> ref(GetTransform());
    const float y = GetTransform()->Position().y;
    floatTween = tw::ToFloat([ref] { return ref ? ref->Position().y : 0.0f; },
                             [ref](const float& v) {
                                 if (!ref) return;
                                 // Reads the whole position again and replaces y alone, which
                                 // keeps changes made to x and z meanwhile.
                                 engine::Vector3 p = ref->Position();
                                 p.y = v;
                                 ref->SetPosition(p);
                             },
                             y + 0.2f, 1.0f);
    floatTween->SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo);
    floatTween->SetLink(GetGameObject());
}

void RewardItemView::OnDestroy() {
    if (floatTween) floatTween->Kill(false);
}

// --- dialog

void TreasureRewardDialog::RegisterTemplate() {
    const std::string name = std::string("Dialog/") + kDialogName;
    if (engine::Template::IsRegistered(name)) return;
    // The dialog creates its icons from this template later, in SpawnRewards, so it is registered
    // along with the dialog.
    if (!engine::Template::IsRegistered(RewardItemView::kTemplate)) RewardItemView::RegisterTemplate();
    engine::Template::Register(name, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<TreasureRewardDialog>();
        engine::Transform* t = root.GetTransform();
        d->bgExit = Node(t, "BgExit")->AddComponent<engine::ui::Image>();
        d->iconsTra = Node(t, "Icons")->GetTransform();
        engine::Transform* slotRoot = Node(t, "Slots")->GetTransform();
        for (int i = 0; i < kSlotCount; ++i) {
            engine::GameObject* slot = Node(slotRoot, "Slot");
            // Five slots to a row, 2 units apart and centred on x: slot 0 lies at (-4, 0), slot 7
            // at (0, 2) and slot 24 at (4, 8).
            slot->GetTransform()->SetLocalPosition({static_cast<float>(i % 5) * 2 - 4, static_cast<float>(i / 5) * 2, 0});
            d->rewardTras.push_back(slot->GetTransform());
        }
        d->tapButton = Node(t, "Tap")->AddComponent<engine::ui::Button>();
        d->tapButton->onClick += engine::Delegate<void()>(d, &TreasureRewardDialog::OnClickNext);
        d->tapText = Node(t, "TapText")->AddComponent<engine::ui::Text>();
        d->boxRoot = engine::ui::RectTransform::Of(Node(t, "BoxRoot"));
        d->boxRoot->sizeDelta = {200, 200};
        d->titleRoot = Node(t, "TitleRoot");
        d->tileText = Node(d->titleRoot->GetTransform(), "Title")->AddComponent<engine::ui::Text>();
        d->openLoopEff = Node(t, "OpenLoopEff");
        d->openOnceEff = Node(t, "OpenOnceEff");
    });
}

// The position in the returned list is the reward's number and the value is its slot: with two
// rewards, the first goes to slot 3 and the second to slot 4. A count of 0 also gives an empty
// list.
std::vector<int> TreasureRewardDialog::LayoutSlots(size_t count) {
    switch (count) {
        case 1: return {0};
        case 2: return {3, 4};
        case 3: return {0, 1, 2};
        case 4: return {1, 5, 6, 2};
        case 5: return {10, 11, 8, 7, 9};
        case 6: return {17, 15, 16, 13, 12, 14};
        case 7: return {22, 23, 24, 20, 18, 19, 21};
        default: return {};
    }
}

void TreasureRewardDialog::Show() {
    FadeBackground(true);
    CreateBox();
    ShowTitle();
    tapButton->interactable = false;
    tapText->GetTransform()->SetLocalScale({0, 0, 0});
    // Has to be read before FlyBoxIn, which shrinks the box root to its starting size.
    boxScale = boxRoot->GetTransform()->LocalScale().x;
    FlyBoxIn();
}

void TreasureRewardDialog::OnDestroy() {
    // The tap text's tween is not linked to the game object, so it is stopped here.
    if (tapTween) tapTween->Kill(false);
    if (closeSequence) closeSequence->Kill(false);
}

// Fading in first resets the background to transparent black; fading out starts from the colour it
// has.
void TreasureRewardDialog::FadeBackground(bool in) {
    if (in) bgExit->color = {0, 0, 0, 0};
    auto fade = tw::DOFade(bgExit, in ? 0.99f : 0.0f, fadeDuration);
    fade->SetLink(GetGameObject());
}

// Falls back to the "model_quest" model when there is no context or no configuration. If the
// model's template is not registered, `box` stays null and the dialog goes on without it;
// OnClickNext then opens at once.
void TreasureRewardDialog::CreateBox() {
    const auto* info = dialogContext ? BoxConfigs::FindBox(dialogContext->BoxId) : nullptr;
    const std::string path = info ? ItemAssets::ModelKey(info->assetsModel) : std::string("model_quest");
    if (engine::Template::IsRegistered(path)) {
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(path), boxRoot->GetTransform());
        box = go->GetComponent<RewardBoxController>();
        if (!box) engine::Log::Warning("TreasureRewardDialog: the box model " + path + " has no box controller");
    } else {
        engine::Log::Warning("TreasureRewardDialog: no box model " + path);
    }
    openLoopEff->SetActive(false);
    openOnceEff->SetActive(false);
    state = TreasureBoxState::Start;
}

void TreasureRewardDialog::ShowTitle() {
    const std::string title = dialogContext ? dialogContext->Title : std::string();
    if (title.empty()) {
        titleRoot->SetActive(false);
        return;
    }
    // The title starts at zero size and grows in EnableTap, together with the tap text.
    titleRoot->GetTransform()->SetLocalScale({0, 0, 0});
    tileText->text = title;
}

// Moves the box root from the context's start position to where the layout put it, growing it from
// the start size to `boxScale`.
void TreasureRewardDialog::FlyBoxIn() {
    arrived = false;
    engine::Transform* t = boxRoot->GetTransform();
    const float width = boxRoot->sizeDelta.x;
    const float startWidth = dialogContext ? dialogContext->StartSize.x : width;
    // Scales the root so that its width matches the start width: with boxScale 1, width 200 and a
    // start width of 50 the scale is 0.25. A width of 0 keeps the full scale and avoids the
    // division.
    const float s = width > 0 ? boxScale * startWidth / width : boxScale;
    t->SetLocalScale({s, s, s});
    // The landing point has to be read before SetPosition moves the root away from it.
    const engine::Vector3 landing = t->Position();
    const engine::Vector3 start = dialogContext ? dialogContext->StartPosition : landing;
    t->SetPosition(start);
    // The top of the arc is the midpoint raised by flyHeight: from (0, 0, 0) to (4, 2, 0) with
    // height 3 it is (2, 4, 0).
    const engine::Vector3 mid = (start + landing) * 0.5f + engine::Vector3{0, flyHeight, 0};
    auto seq = tw::NewSequence();
    seq->Append(Eased(tw::DOScale(t, {boxScale, boxScale, boxScale}, flyDuration), tw::Ease::InQuad));
    seq->Join(Eased(tw::DOPath(t, {mid, landing}, flyDuration, tw::PathType::CatmullRom), tw::Ease::InQuad));
    seq->OnComplete([self = engine::Ref<TreasureRewardDialog>(this)] {
        if (!self) return;
        // From here on AddRewards may enable the tap itself; rewards that came during the flight
        // are picked up by OnBoxLanded through RewardsReady.
        self->arrived = true;
        self->OnBoxLanded();
        Sfx("chest_land");
    });
    seq->SetLink(GetGameObject());
}

void TreasureRewardDialog::OnBoxLanded() {
    if (box) box->PlayIdle();
    state = TreasureBoxState::Idle;
    tapText->text = engine::Localization::Get("ui_tap_to_open");
    // When the rewards are still unknown the button stays off until AddRewards turns it on.
    if (dialogContext && dialogContext->RewardsReady) EnableTap();
}

// Appends to the rewards already in the context. Before the landing it just records them, as the
// tap must not be enabled while the box is flying.
void TreasureRewardDialog::AddRewards(const std::vector<public_::Item>& items) {
    if (!dialogContext) return;
    dialogContext->RewardsReady = true;
    dialogContext->Rewards.insert(dialogContext->Rewards.end(), items.begin(), items.end());
    if (arrived) EnableTap();
}

void TreasureRewardDialog::EnableTap() {
    tapButton->interactable = true;
    ScaleTapText(1, tw::Ease::OutBack);
    auto grow = tw::DOScale(titleRoot->GetTransform(), {1, 1, 1}, 0.3f);
    grow->SetEase(tw::Ease::OutBack);
}

void TreasureRewardDialog::ScaleTapText(float scale, tw::Ease ease) {
    // The previous tween is stopped so that growing and shrinking do not compete for the text's
    // scale.
    if (tapTween) tapTween->Kill(false);
    tapTween = tw::DOScale(tapText->GetTransform(), {scale, scale, scale}, 0.3f);
    tapTween->SetEase(ease);
}

void TreasureRewardDialog::OnClickNext() {
    if (!tapButton->interactable) return;
    switch (state) {
        case TreasureBoxState::Idle:
            // Set before the animation starts, so further taps fall through to the default case
            // until SpawnRewards finishes and sets OpenOver.
            state = TreasureBoxState::Open;
            if (box) {
                box->PlayOpen([self = engine::Ref<TreasureRewardDialog>(this)] {
                    if (self) self->OnBoxOpened();
                });
            } else {
                OnBoxOpened();  // no box model: nothing to animate
            }
            ScaleTapText(0, tw::Ease::InBack);
            break;
        case TreasureBoxState::OpenOver:
            PlayClose();
            state = TreasureBoxState::OnOverAnim;
            break;
        default:
            break;
    }
}

void TreasureRewardDialog::OnBoxOpened() {
    tapText->text = engine::Localization::Get("ui_tap_to_continue");
    Sfx("chest_open");
    ScaleTapText(1, tw::Ease::OutBack);
    openLoopEff->SetActive(true);
    openOnceEff->SetActive(true);
    SpawnRewards();
}

// Queues the icons 0.05 s apart after a wait of 0.5 s. With seven rewards the last one takes off
// at 0.8 s and the second tap counts from 0.85 s; with none it counts from 0.5 s.
void TreasureRewardDialog::SpawnRewards() {
    auto seq = tw::NewSequence();
    seq->AppendInterval(0.5f);
    std::vector<public_::Item> rewards;
    // Items for which FindBox has no entry add nothing, so what is shown is the configured
    // contents and not the given items themselves.
    if (dialogContext)
        for (const auto& boxItem : dialogContext->Rewards)
            if (const auto* info = BoxConfigs::FindBox(ItemKeys::KeyOf(boxItem)))
                rewards.insert(rewards.end(), info->rewards.begin(), info->rewards.end());
    if (rewards.size() > kMaxRewards) {
        for (size_t i = kMaxRewards; i < rewards.size(); ++i)
            engine::Log::Warning(engine::Format("TreasureRewardDialog: reward {0} of {1} has no slot (item {2} x{3})", i + 1,
                                                rewards.size(), ItemKeys::KeyOf(rewards[i]), rewards[i].count()));
        // Cut before LayoutSlots is asked, because it has no layout for more than kMaxRewards and
        // would return no slots at all.
        rewards.resize(kMaxRewards);
    }
    for (int index : LayoutSlots(rewards.size()))
        if (index < static_cast<int>(rewardTras.size())) slots.push_back(rewardTras[static_cast<size_t>(index)]);
    views.clear();
    size_t k = 0;
    for (const auto& r : rewards) {
        RewardItemView* view = nullptr;
        if (engine::Template::IsRegistered(itemPre))
            view = engine::Instantiate(itemPre, iconsTra)->GetComponent<RewardItemView>();
        if (!view || k >= slots.size()) {
            engine::Log::Error("RewardInfo instantiation failed!");
            // Skipping does not advance `k`, so the next icon takes the slot that this one would
            // have had.
            continue;
        }
        views.push_back(view);
        // The icons exist from now on but stay invisible until their turn, when MoveTo scales them
        // up.
        view->GetTransform()->SetLocalScale({0, 0, 0});
        const engine::Vector3 target = slots[k]->Position();
        engine::Ref<RewardItemView> ref(view);
        engine::Ref<TreasureRewardDialog> self(this);
        seq->AppendCallback([ref, self, r, target] {
            if (!ref || !self) return;
            // The box's position is read when the icon takes off, not when the sequence is built.
            ref->GetTransform()->SetPosition(self->boxRoot->GetTransform()->Position());
            ref->FlyIn(r, target);
        });
        seq->AppendInterval(0.05f);
        ++k;
    }
    seq->OnComplete([self = engine::Ref<TreasureRewardDialog>(this)] {
        if (self) self->state = TreasureBoxState::OpenOver;
    });
    seq->SetLink(GetGameObject());
}

// Starts all the closing tweens together, while the icons shrink one after another, 0.05 s apart.
// The dialog closes when the background's fade time has passed, without waiting for the other
// tweens to report their end.
void TreasureRewardDialog::PlayClose() {
    FadeBackground(false);
    auto hide = tw::NewSequence();
    for (RewardItemView* v : views) {
        engine::Ref<RewardItemView> ref(v);
        hide->AppendCallback([ref] {
            if (ref) tw::DOScale(ref->GetTransform(), {0, 0, 0}, 0.3f);
        });
        hide->AppendInterval(0.05f);
    }
    hide->SetLink(GetGameObject());
    if (box) tw::DOScale(box->GetTransform(), {0, 0, 0}, 0.3f);
    ScaleTapText(0, tw::Ease::InBack);
    tw::DOScale(openLoopEff->GetTransform(), {0, 0, 0}, 0.3f);
    tw::DOScale(titleRoot->GetTransform(), {0, 0, 0}, 0.3f)->SetEase(tw::Ease::InBack);
    if (closeSequence) closeSequence->Kill(false);
    // Kept in a member so that OnDestroy can cancel the pending Close.
    closeSequence = tw::DelayedCall(fadeDuration, [self = engine::Ref<TreasureRewardDialog>(this)] {
        if (self) self->Close();
    });
    closeSequence->SetLink(GetGameObject());
}
