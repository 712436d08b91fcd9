/*
 * Runs a harvest battle from map load to settlement. StartBattle loads the map, then Init sets up
 * the record, field and states and enters the countdown; from there the states and the click
 * handlers move the battle on through the state machine's Change. Tick keeps a fixed order: game
 * time, delayed calls, physics steps, the current state, the field's frame update. A callback or
 * state may quit the battle in mid-frame, so initialised_ is tested again after they run.
 */
#include "game/harvestbattle/ui/HarvestCoreMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/app/GameplayRequests.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

// With count at 3 the bus gets 2, 1 and 0, about a second apart, and 0 goes out just before the
// change to Battle. One call takes off at most one: a frame of 2.5 s lowers count by 1 and the
// rest is dropped with the accumulator.
void CountDownGameState::Tick(float frameTime) {
    accumulator += frameTime;
    if (accumulator < 1.0f) return;
    --count;
    accumulator = 0;
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestCountDown{count});
    if (count < 1)
        if (auto* core = HarvestCoreMgr::Instance()) core->StateMachine().Change(HarvestGameState::Battle);
}

void BattleGameState::Tick(float frameTime) {
    auto* core = HarvestCoreMgr::Instance();
    if (!core) return;
    core->BattleData().Tick(frameTime);
    core->PropTimer().Tick(frameTime);
}

// A null argument leaves data as it was. The settle is sent before anything is shown, so it does
// not depend on a hook or a dialog pipeline being there.
void SettlementGameState::Enter(const HarvestSettlementData* argument) {
    if (argument) data = *argument;
    auto* core = HarvestCoreMgr::Instance();
    if (!core) return;
    core->SendSettle(data);
    if (HarvestCoreMgr::ShowSettlement) {
        HarvestCoreMgr::ShowSettlement(data);
    } else if (DialogUtil::Pipeline()) {
        auto context = std::make_shared<HarvestSettlementContext>();
        context->result = data;
        DialogUtil::ShowDialog<HarvestSettlementDialog>(context, DialogShowOption::kReplaceCurrent);
    }
}

void HarvestGameStateMachine::Register() {
    // Going back to None keeps the next Change from being dropped as a change to the same state.
    current_ = HarvestGameState::None;
    states_.clear();
    states_[HarvestGameState::CountDown] = std::make_unique<CountDownGameState>();
    states_[HarvestGameState::Battle] = std::make_unique<BattleGameState>();
    states_[HarvestGameState::Pause] = std::make_unique<PauseGameState>();
    states_[HarvestGameState::Settlement] = std::make_unique<SettlementGameState>();
    for (auto& [id, state] : states_) state->Init();
}

// current_ is set before Enter, so code called from there already sees the new state. None has no
// state object, hence the null checks.
void HarvestGameStateMachine::Change(HarvestGameState target, const HarvestSettlementData* argument) {
    if (target == current_) return;
    if (auto* state = Get(current_)) state->Exit();
    current_ = target;
    if (auto* state = Get(target)) state->Enter(argument);
}

void HarvestGameStateMachine::Tick(float frameTime) {
    if (auto* state = Get(current_)) state->Tick(frameTime);
}

void HarvestGameStateMachine::Clear() {
    current_ = HarvestGameState::None;
    states_.clear();
}

HarvestGameStateBase* HarvestGameStateMachine::Get(HarvestGameState state) const {
    auto it = states_.find(state);
    return it == states_.end() ? nullptr : it->second.get();
}

// data_, field_ and mapController_ are built from random_, so it must stay declared before them.
HarvestCoreMgr::HarvestCoreMgr(std::optional<int32_t> seed)
    : seed_(seed), data_(&random_), field_(data_, random_), mapController_(random_) {
    if (seed) random_.SetSeed(*seed);
    delayed_.reserve(32);  // arrivals, respawns and toggles of a battle fit without growing
    field_.Delay = [this](float s, std::function<void()> f) { Delay(s, std::move(f)); };
    instance_ = this;
    current_ = this;
}

// Quit runs while Instance() can still return this core. The comparisons leave the registration of
// a newer core intact.
HarvestCoreMgr::~HarvestCoreMgr() {
    if (initialised_) Quit();
    if (viewMgr_) viewMgr_->OnCoreGone();
    if (instance_ == this) instance_ = nullptr;
    if (current_ == this) current_ = nullptr;
}

HarvestCoreMgr* HarvestCoreMgr::Instance() { return instance_; }

bool HarvestCoreMgr::StartBattle(std::optional<int32_t> mapId) {
    PropTable::EnsureLoaded();
    const int32_t id = mapId ? *mapId : mapController_.Picker().Pick().MapId;
    engine::Log::Info("map id: " + std::to_string(id));
    if (!field_.Load(id)) {
        engine::Log::Error("harvest: the battle does not start: map " + std::to_string(id) + " cannot be loaded");
        return false;
    }
    // The prop points come with the map, so this has to follow a successful Load.
    PropSpawner::Reserve(field_.PropPoints().size());
    Init();
    return true;
}

void HarvestCoreMgr::Init() {
    initialised_ = true;
    // Without this, SendSettle would return early in the second battle of the same core.
    settledRank_.reset();
    data_.RegisterParticipants();
    data_.SetRemainingSeconds(HarvestConstants::kBattleSeconds);
    data_.SetAccumulator(0);
    field_.InitAreas();
    propTimer_.Reset();
    field_.SpawnAll();
    if (viewMgr_) viewMgr_->OnBattleStarted();
    states_.Register();
    states_.Change(HarvestGameState::CountDown);
    if (GameOptions::Instance().bgmOn) {
        if (PlayMusic)
            PlayMusic("bgm_harvest");
        else
            AudioController::Instance().StartMusicByKey("bgm_harvest");
    }
}

// The views go first, while the field and record still hold the battle. settledRank_ and gameTime_
// are left alone: the sent rank stays readable, and game time runs on into the next battle.
void HarvestCoreMgr::Quit() {
    if (viewMgr_) viewMgr_->OnBattleQuit();
    field_.ClearViews();
    data_.Reset();
    field_.Unload();
    mapController_.Unload();
    states_.Clear();
    CancelRespawns();
    delayed_.clear();  // teleport arrivals and their ends, toggles: nothing of this battle fires later
    initialised_ = false;
    physicsAccumulator_ = 0;
}

void HarvestCoreMgr::Tick(float frameTime) {
    gameTime_ += frameTime;
    field_.SetGameTime(gameTime_);
    // Delayed calls fire in every state (a respawn already scheduled also while paused).
    for (size_t i = 0; i < delayed_.size();) {
        delayed_[i].left -= frameTime;
        if (delayed_[i].left > 0) {
            ++i;
            continue;
        }
        // The call is moved out and its entry erased before it runs, because it may itself add to
        // or clear delayed_. The index stays put, as the next entry has moved into its place.
        auto f = std::move(delayed_[i].f);
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        if (f) f();
        if (!initialised_) return;
    }
    if (!initialised_) return;
    const bool battle = states_.Current() == HarvestGameState::Battle;
    physicsAccumulator_ += frameTime;
    // A 0.05 s frame on an empty accumulator makes two steps and carries about 0.01 s over. The
    // state is read again for each step, so once a step ends the battle the remaining ones run
    // with false.
    while (physicsAccumulator_ >= kPhysicsStep) {
        physicsAccumulator_ -= kPhysicsStep;
        field_.Step(kPhysicsStep, battle && states_.Current() == HarvestGameState::Battle);
    }
    states_.Tick(frameTime);
    if (!initialised_) return;
    field_.FrameUpdate(states_.Current() == HarvestGameState::Battle);
}


void HarvestCoreMgr::OnClickExit() {
    if (states_.Current() == HarvestGameState::Battle) states_.Change(HarvestGameState::Pause);
}

void HarvestCoreMgr::OnClickQuit() {
    if (states_.Current() == HarvestGameState::None || states_.Current() == HarvestGameState::Settlement) return;
    const auto settlement = HarvestBattleQueries::BuildSettlement(&data_, HarvestResult::Lose);
    states_.Change(HarvestGameState::Settlement, &settlement);
}

void HarvestCoreMgr::OnClickCancel() {
    if (states_.Current() != HarvestGameState::Pause) return;
    states_.Change(HarvestGameState::Battle);
    // A count of 0 makes HarvestDialog hide the countdown and show the timer and ranks.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestCountDown{0});
}

// The first call fixes the rank, and later ones send nothing. A loss gives 0, and a negative rank
// is raised to 0.
void HarvestCoreMgr::SendSettle(const HarvestSettlementData& data) {
    if (settledRank_) return;  // one settle per battle
    settledRank_ = data.result == HarvestResult::Lose ? 0 : std::max(0, data.rankData.rank);
    GameplayRequests::SendCommonSettle(public_::GameTypeCollect, *settledRank_);
}

int32_t HarvestCoreMgr::RespawnsPending() const {
    // Counts only entries tagged as respawns; calls the field schedules through its Delay hook
    // carry no tag.
    return static_cast<int32_t>(std::count_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.respawn; }));
}

void HarvestCoreMgr::Delay(float seconds, std::function<void()> f, bool respawn) {
    delayed_.push_back({seconds, std::move(f), respawn});
}

void HarvestCoreMgr::CancelRespawns() {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.respawn; }), delayed_.end());
}
