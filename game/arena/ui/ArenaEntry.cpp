/*
 * Turns two pieces of player state, the guide progress and the season reward state, into red-dot
 * counts of 0 or 1. Enabling sets both counts and then registers for changes, so later updates
 * arrive through the same two refresh methods; disabling takes the registrations back.
 */
#include "game/arena/ui/ArenaEntry.h"

#include "game/kit/ui/RedDotInstance.h"
#include "game/app/RedDotService.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "model/DrawArena.h"
#include "model/Social.h"
#include "model/UserData.h"

// The delegates hold a raw this, so they must be gone before the object is. After an earlier
// disable this call does nothing.
ArenaEntry::~ArenaEntry() { OnModuleDisabled(); }

bool ArenaEntry::IsGuideFinished(int32_t guideId) {
    const auto& guides = GameData::User().moduleGuide;
    if (!guides) return false;
    const int32_t* state = guides->guideState.Find(guideId);
    // A guide without an entry counts as unfinished, the same as state 0.
    return state && *state > 0;
}

void ArenaEntry::OnModuleEnabled() {
    RefreshGuideDot();
    RefreshRewardDot(ArenaState::ArenaInfo().rwdState.Value());
    if (auto* dot = redDot.Get()) dot->Init(RedDotPaths::Arena);
    // A repeated enable refreshes the dots but must not register a second time; info_ doubles as
    // the registered flag.
    if (info_) return;
    info_ = GameData::User().arenaInfo;
    guides_ = GameData::User().moduleGuide;
    info_->rwdState.Register(engine::Delegate<void(int32_t)>(this, &ArenaEntry::RefreshRewardDot));
    guides_->guideState.onSimpleValueChanged.Add(engine::Delegate<void()>(this, &ArenaEntry::RefreshGuideDot));
}

void ArenaEntry::OnModuleDisabled() {
    if (!info_) return;
    info_->rwdState.UnRegisterEvent(engine::Delegate<void(int32_t)>(this, &ArenaEntry::RefreshRewardDot));
    guides_->guideState.onSimpleValueChanged.Remove(engine::Delegate<void()>(this, &ArenaEntry::RefreshGuideDot));
    info_.reset();
    guides_.reset();
}

void ArenaEntry::RefreshGuideDot() {
    RedDotService::Instance().SetCount(RedDotPaths::ArenaGuide, IsGuideFinished(kArenaGuide) ? 0 : 1, false);
}

void ArenaEntry::RefreshRewardDot(int32_t state) {
    RedDotService::Instance().SetCount(RedDotPaths::ArenaReward, state == 1 ? 1 : 0, false);
}
