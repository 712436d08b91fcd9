/*
 * Runs one pond's fishing rounds. StartCast draws the number of the nibble that will bite,
 * OnNibble counts towards it, and the matching nibble goes to Hook, which opens a tap window for a
 * player or schedules a delayed outcome for an NPC. Success goes through Catch, failure through
 * Reset and a failure emoji. The hooked fish, the fisher and the generation counter are shared by
 * all these steps, so the order in which they are set and cleared matters.
 */
#include "game/fishing/ui/PondFishingGame.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/fishing/PondFish.h"
#include "game/items/ItemAssets.h"
#include "game/items/ResGetTipEvent.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/EffectPool.h"
#include "game/kit/Haptics.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/fishing/FishRodController.h"
#include "game/items/RewardAnimator.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterData.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "model/Element.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
FishRodController* RodOf(Character* c) {
    CharacterToolHolder* tools = c ? c->ToolHolder() : nullptr;
    engine::GameObject* tool = tools ? tools->CurrentToolObject() : nullptr;
    return tool ? tool->GetComponentInChildren<FishRodController>() : nullptr;
}

// The final attribute wins over the base one. With neither present the rate is 0, so an NPC then
// catches on a roll of exactly 0 and on nothing higher. The character must not be null.
float FishingRate(Character* c) {
    const auto& d = c->Data();
    const int32_t key = static_cast<int32_t>(BasicAttr::FishingRate);
    if (auto it = d.FinalAttributes.find(key); it != d.FinalAttributes.end()) return it->second;
    if (auto it = d.BaseAttributes.find(key); it != d.BaseAttributes.end()) return it->second;
    return 0;
}
}  // namespace

PondFishingGame::PondFishingGame() = default;
// The calming and NPC tweens capture this game, so they must be stopped before its members go; the
// rumble is stopped with them.
PondFishingGame::~PondFishingGame() {
    for (auto* s : {&calm_, &rumble_, &npcResult_})
        if (*s) (*s)->Kill();
}

void PondFishingGame::SpawnFish() {
    if (!Pond) return;
    std::shared_ptr<homeland_model::ProductStageData> stage;
    if (!ElementDataExtensions::TryGetProductStage(Pond->id, stage) || !stage) return;
    // Only the fish still missing per product key: a later product stage adds no second set.
    std::map<int32_t, int32_t> swimming;
    for (const PondFish* f : fish) ++swimming[f->productKey];
    for (const auto& [key, info] : stage->productInfoMap) {
        if (!info) continue;
        // With 5 units in all and 2 collected, 3 are left; if 1 fish of that product already
        // swims, the loop adds 2. The clamp turns an over-collected product into 0.
        const int32_t left = std::max(0, info->allProductCnt.Value() - info->productCnt.Value());
        for (int32_t n = swimming[key]; n < left && FishCount() < MaxFish; ++n) {
            auto f = std::make_unique<PondFish>(info->resId, key, this);
            if (!f->HasView()) break;  // no model: warned once per product
            fish.push_back(f.get());
            owned_.push_back(std::move(f));
        }
    }
}

// Raising the generation makes any result still pending for the previous fisher stale. The canvas
// is hidden for a player and stays as it is for an NPC.
void PondFishingGame::SetFisher(Character* character) {
    fisher_ = engine::Ref<Character>(character);
    ++generation_;
    if (dynamic_cast<CharacterPlayer*>(character))
        if (auto* canvas = dynamic_cast<ICoreGameCanvas*>(HomelandContext::Canvas)) canvas->SetHidden(true);
}

void PondFishingGame::ClearFisher() {
    for (PondFish* f : fish) f->SetState(PondFishState::Patrol);
    fisher_ = {};
    ++generation_;
    if (npcResult_) npcResult_->Kill();
    npcResult_.reset();
}

void PondFishingGame::StartCast() {
    nibbles = 0;
    const int32_t n = FishCount();
    // With 3 fish the draw starts at 3, so the first two nibbles cannot bite. An empty pond gets
    // 0, which OnNibble cannot match because it counts up before comparing.
    biteAt = n == 0 ? 0 : engine::Random::Range(n, 2 * n);
    for (PondFish* f : fish) f->SetState(PondFishState::PatrolAndCheck);
}

void PondFishingGame::EndCast() {
    for (PondFish* f : fish) f->SetState(PondFishState::Patrol);
}

void PondFishingGame::Tick() {
    for (size_t i = 0; i < fish.size(); ++i) fish[i]->Tick();
    if (!catchWindowOpen) return;
    catchTimer += engine::Time::DeltaTime();
    // The frame time is added before this test, so a tap in the frame that crosses the limit comes
    // too late: 1.99 s plus 0.02 s is already a miss.
    if (catchTimer <= kCatchWindow) {
        if (engine::Input::GetMouseButtonDown(0)) Catch();
        return;
    }
    Reset();
    ShowResult(EmojiKind::Fail);
}

// An open catch window is left to end by a tap or by running out. For an NPC, clearing the hooked
// fish is what makes the pending delayed result drop out.
void PondFishingGame::Cancel() {
    if (catchWindowOpen) return;
    hooked = nullptr;
    Reset();
}

bool PondFishingGame::OnNibble(PondFish* f) {
    ++nibbles;
    // Equality lets a single nibble per cast bite; later ones pass the number and return false
    // until StartCast sets the count back to 0.
    if (nibbles != biteAt) return false;
    Hook();
    hooked = f;
    for (PondFish* other : fish) other->SetState(other == f ? PondFishState::Bite : PondFishState::Patrol);
    if (OnBite) OnBite();
    if (Character* c = Fisher()) {
        EffectPool::Play("Expression_Effect", c->GetTransform()->Position(), nullptr, 1);
        if (FishRodController* rod = RodOf(c)) rod->BitePull();
    }
    return true;
}

void PondFishingGame::Hook() {
    Character* c = Fisher();
    if (!c) return;
    if (dynamic_cast<CharacterPlayer*>(c)) {
        catchWindowOpen = true;
        catchTimer = 0;
        c->PlaySound("SmallPloof", false, 1);
        if (rumble_) rumble_->Kill();
        auto seq = engine::tween::NewSequence();
        // Twenty pulses with 19 gaps of 0.1 s last about 1.9 s, so the rumble nearly fills the 2 s
        // window. Reset stops it early on a catch.
        for (int i = 0; i < 20; ++i) {
            seq->AppendCallback([] { Haptics::Vibrate(20, Haptics::Style::Soft); });
            if (i < 19) seq->AppendInterval(0.1f);
        }
        rumble_ = seq;
        return;
    }
    if (!dynamic_cast<CharacterNPC*>(c)) return;
    catchWindowOpen = false;
    const float r = engine::Random::Value();
    // At a rate of 0.3, a roll of 0.25 catches at a random moment within the window, while a roll
    // of 0.6 fails after the full 2 s, as a player's timeout does.
    const bool catches = r <= FishingRate(c);
    const float delay = catches ? engine::Random::Range(0.0f, kCatchWindow) : kCatchWindow;
    const uint64_t generation = generation_;
    const engine::Ref<Character> who(c);
    if (npcResult_) npcResult_->Kill();
    // A result that arrives after the fisher left (or another took its place) is dropped.
    npcResult_ = engine::tween::DelayedCall(
        delay,
        [this, generation, who, catches] {
            if (generation != generation_ || !who || Fisher() != who.Get() || !hooked) return;
            if (catches) {
                Catch();
            } else {
                Reset();
                ShowResult(EmojiKind::Fail);
            }
        },
        true);
}

void PondFishingGame::Catch() {
    Character* c = Fisher();
    // If the fisher, fish or pond is gone, the attempt ends without a harvest and without a result
    // emoji.
    if (!c || !hooked || !Pond) {
        Reset();
        return;
    }
    // Kept in a local because Reset clears the hooked pointer before the method ends.
    PondFish* f = hooked;
    reward.reset();  // the landing shows the answer to this harvest only
    Pond->Harvest(c, {{f->productKey, 1}});
    ++harvestsSent;
    // Tick and FishCount no longer include the landed fish, but the owning list still holds it, so
    // the pointer stays valid for the state change below.
    std::erase(fish, f);
    f->SetState(PondFishState::Ashore);
    Reset();
    ShowResult(EmojiKind::Win);
}

// Common end of an attempt. The fisher stays set, so ShowResult can still find the character
// afterwards.
void PondFishingGame::Reset() {
    hooked = nullptr;
    catchWindowOpen = false;
    catchTimer = 0;
    if (Character* c = Fisher()) {
        if (CharacterAnim* a = c->Anim()) a->SetMoveState(MoveState::Fishing_Collect);
        if (dynamic_cast<CharacterPlayer*>(c)) {
            if (rumble_) rumble_->Kill();
            rumble_.reset();
            DialogUtil::CloseDialog<FarmEnterDialog>();
        }
    }
    Startle();
}

void PondFishingGame::Startle() {
    // A leftover sequence would drop the speed back to 1 in the middle of the new scare.
    if (calm_) calm_->Kill();
    auto seq = engine::tween::NewSequence();
    seq->AppendInterval(0.1f);
    seq->AppendCallback([this] {
        for (PondFish* f : fish) f->SetSpeed(3);
    });
    seq->AppendInterval(1.0f);
    seq->AppendCallback([this] {
        for (PondFish* f : fish) f->SetSpeed(1);
    });
    calm_ = seq;
}

void PondFishingGame::ShowResult(EmojiKind kind) {
    results.push_back(kind);
    // The character is fixed now, so the emoji appears over whoever made this attempt even if the
    // pond has another fisher half a second later. The callback does not touch the game object.
    const engine::Ref<Character> who(Fisher());
    auto d = engine::tween::DelayedCall(
        0.5f,
        [who, kind] {
            Character* c = who.Get();
            if (!c) return;
            if (auto* emoji = c->GetGameObject()->GetComponentInChildren<HeadTipEmoji>())
                emoji->Show(kind == EmojiKind::Win ? EmojiType::Win : kind == EmojiKind::Fail ? EmojiType::Fail : EmojiType::SayHi);
        },
        true);
    (void)d;
}

void PondFishingGame::ShowCatch(engine::Vector3 position, Character* character) {
    if (!reward) return;  // no answer yet: nothing flies
    flown.push_back(*reward);
    if (RewardAnimator* animator = RewardAnimator::Instance()) animator->FlyFromWorld(position, *reward, false, nullptr);
    // The reward flies for any fisher, but the tip with the amount is published for a player
    // alone.
    if (dynamic_cast<CharacterPlayer*>(character)) {
        EventBusObj* o = EventBusObj::Instance();
        if (EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr) {
            ResGetTipEvent tip;
            tip.Amount = reward->count();
            e->Publish(tip);
        }
    }
}
