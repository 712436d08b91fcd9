/*
 * Drives the frame over a locked tile from the player's arrival to the unlock request.
 * RefreshState picks the state from the entry's conditions and runs again as a watcher callback,
 * so the frame moves on without polling. Entering only marks the player as waiting; Update settles
 * them once the joystick is free, and settling shakes the frame, sends the unlock or starts the
 * base class's deposit loop. That loop calls back into the OnAllocation methods for effects and
 * into CommitPending for the amounts to send. Callbacks that may outlive the frame hold an
 * engine::Ref and check it before use.
 */
#include "game/survival/ui/TileEntityUpgrade.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/kit/AssetShortcuts.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/homeland/QuickFillUp.h"
#include "game/app/ConditionService.h"
#include "game/homeland/EleEntity.h"
#include "game/kit/CharacterAudioManager.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterModelBindDict.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "model/Component.h"
#include "model/Land.h"
#include "proto/game/request.pb.h"

namespace {
// With no "Movement" joystick in the scene this is false, so a waiting player settles on the next
// Update.
bool JoystickHeld() {
    engine::Joystick* j = engine::Joystick::TryFind("Movement");
    return j && j->held();
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* c, bool shown) {
    if (c) c->GetGameObject()->SetActive(shown);
}
}  // namespace

void TileEntityUpgrade::Init(std::unique_ptr<TileUnlockInvestModel> data) {
    data_ = std::move(data);
    // The pointer aims into the model itself, so it stays valid only as long as data_ owns that
    // model.
    if (data_) data_->SetLevelEntry(&data_->Entry);
    EntityUpgrade::Init(data_.get());
    if (fillUpBubble) {
        // The bubble may be clicked after the frame is destroyed, hence the Ref instead of a plain
        // this.
        fillUpBubble->ClickAction = [ref = engine::Ref<TileEntityUpgrade>(this)] {
            if (TileEntityUpgrade* self = ref.Get()) self->OpenFillUp();
        };
    }
    RefreshState();
}

void TileEntityUpgrade::Refresh() {
    // During a loop the shown amounts can run ahead of the record; writing the record back then
    // would make the remaining cost jump up again.
    if (data_ && !Allocating())
        for (const auto& [key, required] : data_->Entry.requiredItems) data_->SetProgress(key, data_->Invested(key));
    RefreshState();
}

// Later calls do nothing, so the shrink and the destruction are started once.
void TileEntityUpgrade::Dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    // Loops, watchers and the land listener end before the shrink, so none of them acts on a frame
    // that is going away.
    Release();
    engine::Ref<engine::GameObject> go(GetGameObject());
    engine::tween::DOScale(GetTransform(), {0, 0, 0}, kDismissTime)
        ->OnComplete([go] {
            if (go) engine::Destroy(go.Get());
        })
        .SetLink(GetGameObject());
}

void TileUpgradeState::SetIcon(const std::string& path) { SetIconSprite(AssetShortcuts::LoadSprite(path)); }

void TileUpgradeState::SetIconSprite(std::shared_ptr<engine::ui::Sprite> sprite) {
    if (resourceIcon) resourceIcon->sprite = std::move(sprite);
}

// With 20 shown of 50 the text is the short form of 30.
void TileUpgradeState::ShowRemaining(int64_t shown, int64_t total) {
    if (resourceText) resourceText->text = ItemAssets::ShortNumber(total - shown);
}

void TileEntityUpgrade::StopWatching() {
    // Frees the watchers retired by the previous call, then parks the current ones. The watcher
    // whose callback led here is therefore stopped but not destroyed while it still runs.
    retired_.clear();
    if (conditionWatcher) {
        conditionWatcher->Stop();
        retired_.push_back(std::move(conditionWatcher));
    }
    ConditionService::StopAll(tileWatchers);
    for (auto& w : tileWatchers) retired_.push_back(std::move(w));
    tileWatchers.clear();
}

void TileEntityUpgrade::ListenLandProgress(bool on) {
    const auto& land = HomelandContext::LandDetail;
    // The flag keeps registering and unregistering paired: asking twice for the same state does
    // nothing, and it changes only when a land with data is there to act on.
    if (on == listeningProgress_ || !land || !land->Data) return;
    const engine::Delegate<void(int32_t)> listener(this, &TileEntityUpgrade::ShowLandProgress);
    if (on)
        land->Data->pgCnt.ViewRegister(listener, this);
    else
        land->Data->pgCnt.ViewUnRegister(listener);
    listeningProgress_ = on;
}

// Rebuilds everything from scratch: old watchers go first, then the locked prerequisites, the
// first unmet other condition and the cost are tried in that order. A later stage is reached only
// when the earlier ones no longer block.
void TileEntityUpgrade::RefreshState() {
    Show(fillUpRoot, false);
    StopWatching();
    blockingCondition = nullptr;
    if (!data_) {
        unlockState = TileUnlockState::None;
        ShowStateFrames();
        return;
    }
    ConditionService::ConditionList prerequisites;
    for (const auto& c : data_->Entry.condList)
        if (c && c->Key == "tile_unlocked") prerequisites.push_back(c);
    engine::Ref<TileEntityUpgrade> self(this);
    auto refresh = [self] {
        if (TileEntityUpgrade* t = self.Get()) t->RefreshState();
    };
    // A true result means a prerequisite is being watched, so the frame stays hidden until the
    // callback runs this method again.
    if (ConditionService::WatchAll(prerequisites, refresh, tileWatchers)) {
        unlockState = TileUnlockState::None;
    } else {
        for (const auto& c : data_->Entry.condList) {
            if (!c || c->Key == "tile_unlocked" || ConditionService::IsMet(*c)) continue;
            blockingCondition = c;
            break;
        }
        // A condition that cannot be watched would never call back and would leave the frame stuck
        // on it, so the cost is shown instead.
        if (blockingCondition && ConditionService::Watch(*blockingCondition, refresh, conditionWatcher)) {
            unlockState = TileUnlockState::Conditions;
            ShowCondition();
        } else {
            if (blockingCondition)
                engine::Log::Warning("tile " + std::to_string(data_->TileId) + ": condition " + blockingCondition->Key.value_or("(none)") +
                                     " cannot be watched; the cost is shown");
            ListenLandProgress(false);
            unlockState = TileUnlockState::Resources;
            ShowCost();
        }
    }
    ShowStateFrames();
}

void TileEntityUpgrade::ShowCondition() {
    if (!blockingCondition) return;
    const std::string key = blockingCondition->Key.value_or("");
    const bool isLand = key == "land_pg", isPlayer = key == "player_lv";
    if (isLand) {
        if (tileProgState) tileProgState->SetIcon(ItemAssets::IconKey(1004, IconStyle::thin_outline));
        const auto& land = HomelandContext::LandDetail;
        ShowLandProgress(land && land->Data ? land->Data->pgCnt.Value() : 0);
        ListenLandProgress(true);
    } else {
        if (isPlayer && playerLevelState) playerLevelState->SetIcon(ItemAssets::IconKey(401, IconStyle::normal));
        // Both displays get the value, and the Show calls below leave just one visible. A
        // "player_lv" condition of 5 puts "5" on the player display; an unknown key uses the home
        // display.
        const std::string value = std::to_string(blockingCondition->Value);
        for (TileUpgradeState* state : {playerLevelState, homeLevelState})
            if (state && state->resourceText) state->resourceText->text = value;
    }
    Show(homeLevelState, !isLand && !isPlayer);
    Show(tileProgState, isLand);
    Show(playerLevelState, isPlayer);
}

void TileEntityUpgrade::ShowLandProgress(int32_t count) {
    // The land's listener can call when no condition blocks, so the condition is checked here. A
    // count of 7 against a value of 12 reads "7/12".
    if (!blockingCondition || !tileProgState || !tileProgState->resourceText) return;
    tileProgState->resourceText->text = engine::Format("{0}/{1}", count, blockingCondition->Value);
}

void TileEntityUpgrade::ShowCost() {
    if (!data_ || !coinState) return;
    // The frame has a single cost display, so only the first required item is shown; further items
    // still count in NothingOwed and OpenFillUp.
    const auto [key, total] = data_->FirstCost();
    coinState->SetIcon(ItemAssets::IconKey(key, IconStyle::thin_outline));
    coinState->ShowRemaining(data_->investedShown[key], total);
}

void TileEntityUpgrade::ShowStateFrames() {
    Show(coinState, unlockState == TileUnlockState::Resources);
    if (whiteFrame) whiteFrame->GetGameObject()->SetActive(unlockState != TileUnlockState::None);
    if (unlockState != TileUnlockState::Conditions)
        for (TileUpgradeState* state : {homeLevelState, tileProgState, playerLevelState}) Show(state, false);
}

void TileEntityUpgrade::Release() {
    // Cleared before the base class ends its loop, so an OnAllocationEnd reached from there
    // returns without shaking or offering a fill-up.
    standing = false;
    waitingStill_ = false;
    EntityUpgrade::Release();
    StopDeployEffect();
    // Must come before visitor_ is cleared, since the pitch is reset through the visitor's audio
    // manager.
    SetPlayerPitch(1.0f);
    visitor_ = nullptr;
    Show(fillUpRoot, false);
    StopWatching();
    // StopWatching has just parked the stopped watchers; here they are dropped at once instead of
    // at the next refresh.
    retired_.clear();
    ListenLandProgress(false);
}

void TileEntityUpgrade::OnDestroy() {
    StopDeployEffect();
    StopWatching();
    retired_.clear();
    ListenLandProgress(false);
    EntityUpgrade::OnDestroy();
}

void TileEntityUpgrade::OnActorEnter(Character* actor) {
    // Other characters, a hidden frame and an inactive entity are ignored, so no visit starts for
    // them.
    if (!dynamic_cast<CharacterPlayer*>(actor) || unlockState == TileUnlockState::None || !Active()) return;
    visitor_ = actor;
    waitingStill_ = true;  // Update settles the player once the joystick is let go
}

void TileEntityUpgrade::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    OnPlayerLeft();
    waitingStill_ = false;
}

void TileEntityUpgrade::Update() {
    if (waitingStill_ && !JoystickHeld()) {
        waitingStill_ = false;
        OnPlayerSettled();
    }
    EntityUpgrade::Update();
}

void TileEntityUpgrade::OnPlayerSettled() {
    if (standing) return;
    standing = true;
    if (unlockState == TileUnlockState::Conditions) {
        ShakeFrame();
    } else if (unlockState == TileUnlockState::Resources && NothingOwed()) {
        // Sent directly because Commit drops an empty, unforced amount set.
        SendUnlock({}, false);  // nothing to pay: no loop, the unlock alone
    } else {
        StartAllocation();
    }
}

void TileEntityUpgrade::OnPlayerLeft() {
    if (!standing) return;
    // Cleared before StopAllocation so that leaving the tile is not taken for a loop that ran dry.
    standing = false;
    Show(fillUpRoot, false);
    StopAllocation();
    SetPlayerPitch(1.0f);
    StopDeployEffect();
}

void TileEntityUpgrade::SetPlayerPitch(float value) {
    pitch = value;
    Character* player = visitor_.Get();
    auto* audio = player ? player->GetGameObject()->GetComponent<CharacterAudioManager>() : nullptr;
    if (!audio) return;
    // Exactly 1 stands for the normal pitch and hands control back to the audio manager; other
    // values are set as they are.
    if (value == 1.0f)
        audio->ResetPitch();
    else
        audio->pitchValue = value;
}

// Falls back from the bind point to the player's own position, and to the frame's position without
// a player.
engine::Vector3 TileEntityUpgrade::LaunchPosition() const {
    Character* player = visitor_.Get();
    if (!player) return GetTransform()->Position();
    engine::Transform* point = nullptr;
    if (player->ModelBindDict().TryGetValue(kLaunchPoint, point) && point) return point->Position();
    return player->GetTransform()->Position();
}

void TileEntityUpgrade::ShakeFrame() {
    engine::GameObject* target = whiteFrame ? whiteFrame->GetGameObject() : GetGameObject();
    ViewFx::PlayEffect(kShake, target, {}, 0.3f);
}

void TileEntityUpgrade::StopDeployEffect() {
    if (!deployEffect) return;
    deployEffect->Stop();
    deployEffect.reset();
}

void TileEntityUpgrade::OnAllocationStart() {
    const int64_t total = data_ ? data_->FirstCost().second : 0;
    // A total of 20 still gets the 0.1 interval; 21 is over pacingLimit and gets 0.
    animalInterval = total > pacingLimit ? 0.0f : 0.1f;
    lastTick = 0;
    ticked_ = false;
    // The 2.5 cancels out in OnAllocationFrame: 0.15 to 0.05 gives a span of 0.04, and 2.5 times
    // that is the full 0.1 drop.
    tickSpan = (tickStart - tickEnd) / 2.5f;
}

void TileEntityUpgrade::OnAllocationFrame(float) {
    if (!data_) return;
    const auto [key, total] = data_->FirstCost();
    // Also keeps the progress division below from dividing by zero.
    if (total <= 0) return;
    const int64_t shown = data_->investedShown[key];
    const int64_t* pendingFound = data_->toInvest.Find(key);
    const int64_t pending = pendingFound ? *pendingFound : 0;
    if (coinState) coinState->ShowRemaining(shown, total);
    // One flight per loop: the deployer is kept after Stop, so this test stays false until
    // StopDeployEffect resets it.
    if (pending > 0 && !deployEffect) {
        deployEffect = std::make_unique<ResourceDeployer>();
        deployEffect->SetResourceKey(key);
        const engine::Vector3 target = (whiteFrame ? whiteFrame->GetTransform() : GetTransform())->Position();
        engine::Ref<TileEntityUpgrade> self(this);
        deployEffect
            ->StartDeployment(
                [self] {
                    const TileEntityUpgrade* t = self.Get();
                    return t ? t->LaunchPosition() : engine::Vector3{};
                },
                target, nullptr, kDeployIntervalMs)
            .Forget();
    } else if (shown >= total && deployEffect) {
        deployEffect->Stop();
    }
    const float progress = std::clamp(static_cast<float>(shown) / static_cast<float>(total), 0.0f, 1.0f);
    SetPlayerPitch(1.0f + 2.0f * progress);
    const float now = static_cast<float>(engine::Time::GameTime());
    // The first frame ticks at once; after that the wait shrinks with progress. Half full gives
    // 0.15 - 0.5 * 0.1 = 0.10 seconds, full gives 0.05.
    if (!ticked_ || tickStart + progress * (-2.5f * tickSpan) <= now - lastTick) {
        ticked_ = true;
        lastTick = now;
        // On the player's own tick source, whose pitch the loop sets.
        if (Character* player = visitor_.Get()) player->PlaySound(kTick, false, 1.0f);
    }
}

void TileEntityUpgrade::OnAllocationEnd() {
    SetPlayerPitch(1.0f);
    StopDeployEffect();
    if (!standing || !data_ || data_->State() != 1) return;
    // Dry while the player stands: what moved is committed; shake and offer the rest.
    ShakeFrame();
    OpenFillUp();
}

void TileEntityUpgrade::OpenFillUp() {
    if (!Active() || !data_ || data_->State() != 1) return;
    QuickFillUp::ItemSet need;
    for (const auto& [key, amount] : data_->Entry.requiredItems) {
        // A cost of 50 with 30 paid needs 20; fully paid items are left out.
        const int64_t paid = Paid(key);
        if (amount > paid) need[key] = amount - paid;
    }
    const QuickFillUp::ItemSet lacking = QuickFillUp::ComputeLacking(need);
    if (lacking.Count() == 0 || !QuickFillUp::CanFillUp(lacking)) return;
    QuickFillUp::FillUp(lacking, [ref = engine::Ref<TileEntityUpgrade>(this)] {
        // The commit carries no amounts, so it must be forced to get past the zero-sum check.
        if (TileEntityUpgrade* self = ref.Get()) self->Commit({}, true);
    });
}

void TileEntityUpgrade::CommitPending(const UpgradeData::Amounts& pending) { Commit(pending, false); }

void TileEntityUpgrade::Commit(const UpgradeData::Amounts& pending, bool force) {
    if (!data_) return;
    int64_t sum = 0;
    for (const auto& [key, amount] : pending) sum += amount;
    if (sum <= 0 && !force) return;
    SendUnlock(pending, force);
}

int64_t TileEntityUpgrade::Paid(int32_t key) const {
    const auto shown = data_->investedShown.Find(key);
    // With 30 shown and 20 on record the result is 30, so amounts not yet recorded are not asked
    // for again.
    return std::max(shown ? *shown : int64_t{0}, data_->Invested(key));
}

bool TileEntityUpgrade::NothingOwed() const {
    // Without data nothing is known to be paid, so this is false and no unlock is sent for it.
    if (!data_) return false;
    for (const auto& [key, amount] : data_->Entry.requiredItems)
        if (amount > Paid(key)) return false;
    return true;
}

void TileEntityUpgrade::SendUnlock(const UpgradeData::Amounts& pending, bool force) {
    if (!data_) return;
    request::OperateElementInfo info;
    info.set_eleid(data_->TileId);
    for (const auto& [key, amount] : pending) (*info.mutable_investmap())[key] = amount;
    ElementDataExtensions::SendOperate(public_::ElementOperateUnlockTile, EleEntity::PlayerId(), info, force);
}
