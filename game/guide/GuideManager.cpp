/*
 * Decides which guide step may run and records it in the user's data. TryRunStep is the centre: it
 * finds the definition, checks state, layers and unlock conditions, saves, sets the progress, then
 * hands the step to the definition's runner. Progress above zero means running, and the runner's
 * end callback puts it back to zero. GuideAutoTrigger watches a guide's unlock conditions and asks
 * for step 1 through the same path. Conditions come from the module configuration, so
 * InstallConfig has to succeed before a guide can pass the default unlock check.
 */
#include "game/guide/GuideManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"

namespace M = ::Core::Model::ModuleGuide;

namespace {
std::vector<std::unique_ptr<GuideDefinition>>& Registry() {
    static std::vector<std::unique_ptr<GuideDefinition>> definitions;
    return definitions;
}

GuideManager::DefinitionSource& Source() {
    static GuideManager::DefinitionSource source = nullptr;
    return source;
}

int32_t Key(GuideType type) { return static_cast<int32_t>(type); }
}  // namespace

bool IsKnownGuideType(int32_t v) {
    if (v >= 1 && v <= 31) return v != 4 && v != 15 && v != 16;
    // Ids of the form n001 pass for n from 1 to 17: 6001 is known, 18001 isn't. 6002 falls through
    // to the short list below and fails.
    if (v % 1000 == 1) return v >= 1001 && v <= 17001;
    return v == 1002 || v == 2002 || v == 3002 || v == 4002 || v == 5002;
}

bool GuideUnlockCheck::CanStart(GuideType type) {
    std::shared_ptr<GuideManager::Config> config;
    return GuideManager::TryGetGuideConfig(type, config) && ConditionService::AreAllMet(config->unlockCondition);
}

FixedGuideDefinition::FixedGuideDefinition(GuideType type, GuideLayer layer, std::unique_ptr<IGuideRunner> runner,
                                           std::unique_ptr<GuideUnlockCheck> check)
    : type_(type), layer_(layer), runner_(std::move(runner)),
      check_(check ? std::move(check) : std::make_unique<GuideUnlockCheck>()) {}

GuideManager::Data& GuideManager::GuideData() {
    auto& user = GameData::User();
    // Created on first access, so the readers below work for a user with no guide data yet.
    if (!user.moduleGuide) user.moduleGuide = std::make_shared<Data>();
    return *user.moduleGuide;
}

bool GuideManager::IsGuideFinished(GuideType type) {
    const int32_t* state = GuideData().guideState.Find(Key(type));
    return state && *state > 0;
}

int32_t GuideManager::GetProgress(GuideType type) {
    const int32_t* progress = GuideData().guideProgress.Find(Key(type));
    return progress ? *progress : 0;
}

bool GuideManager::IsGuideRunning(GuideType type) { return GetProgress(type) > 0; }

void GuideManager::SetProgress(GuideType type, int32_t step) { GuideData().guideProgress.SetItem(Key(type), step); }

void GuideManager::SaveGuide(GuideType type) {
    // Marked locally before the request is queued, so the guide counts as finished without waiting
    // for a reply.
    GuideData().guideState.SetItem(Key(type), 1);
    request::GuideSaveReq body;
    body.add_guides(Key(type));
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("guide.save", &body));
}

bool GuideManager::CanStart(GuideType type) {
    GuideDefinition* definition = Find(type);
    return definition && definition->UnlockCheck().CanStart(type);
}

bool GuideManager::SameLayer(const GuideDefinition& a, const GuideDefinition& b) {
    // None never conflicts, not even with itself, so guides on that layer can run side by side.
    return a.Layer() == b.Layer() && a.Layer() != GuideLayer::None;
}

bool GuideManager::TryGetGuideConfig(GuideType type, std::shared_ptr<Config>& config) {
    config = nullptr;
    const auto& bundle = ModuleUnlock::ModuleGuideConfig;
    const auto* found = bundle ? bundle->guideCfg.Find(Key(type)) : nullptr;
    // Covers both a missing row and a row holding a null pointer; on success `config` is non-null.
    if (!found || !*found) return false;
    config = *found;
    return true;
}

bool GuideManager::TryRunStep(GuideType type, int32_t step, GuideAction onStepDone) {
    GuideDefinition* definition = Find(type);
    if (!definition) return false;
    const bool running = IsGuideRunning(type);
    // SaveGuide marks a guide finished from its first step, so this test must spare a running one
    // or step 2 could never start.
    if (!running && IsGuideFinished(type)) return false;
    for (const auto& other : Definitions())
        if (other->Type() != type && IsGuideRunning(other->Type()) && SameLayer(*definition, *other)) return false;
    bool passed = false;
    if (step == 1 && !running) passed = definition->UnlockCheck().CanStart(type);
    // A running guide advances by exactly one: at progress 2 only step 3 is accepted, and
    // repeating 2 or jumping to 4 is refused.
    if (!passed && !(running && step == GetProgress(type) + 1)) return false;
    SaveGuide(type);
    // Set before RunStep, since a runner that ends at once resets the progress to zero; setting it
    // afterwards would leave the guide marked as running.
    SetProgress(type, step);
    definition->Runner().RunStep(step, onStepDone, [type] { SetProgress(type, 0); });
    return true;
}

void GuideManager::SetDefinitionSource(DefinitionSource source) { Source() = source; }

const std::vector<std::unique_ptr<GuideDefinition>>& GuideManager::Definitions() {
    auto& definitions = Registry();
    // The source is asked only while the list is empty, so definitions set by hand take
    // precedence.
    if (definitions.empty() && Source()) definitions = Source()();
    return definitions;
}

GuideDefinition* GuideManager::Find(GuideType type) {
    for (const auto& d : Definitions())
        if (d->Type() == type) return d.get();
    return nullptr;
}

void GuideManager::SetDefinitions(std::vector<std::unique_ptr<GuideDefinition>> definitions) {
    Registry() = std::move(definitions);
}

int32_t GuideManager::DropUnknownGuides(M::ModuleGuideCfgBundle& config) {
    // Unknown ids are collected first because removing rows during the iteration could invalidate
    // it.
    std::vector<int32_t> unknown;
    for (const auto& [type, row] : config.guideCfg)
        if (!IsKnownGuideType(type)) unknown.push_back(type);
    for (int32_t type : unknown) {
        engine::Log::Warning("guide: module_guide_config names an unknown guide type " + std::to_string(type) + ", skipped");
        config.guideCfg.Remove(type);
    }
    return static_cast<int32_t>(unknown.size());
}

bool GuideManager::InstallConfig() {
    if (ModuleUnlock::ModuleGuideConfig) return true;
    auto config = GameData::Config().moduleGuide();
    if (!config) return false;
    // Filtering happens before publishing, so readers of ModuleGuideConfig don't meet the unknown
    // ids.
    DropUnknownGuides(*config);
    ModuleUnlock::ModuleGuideConfig = config;
    return true;
}

struct GuideAutoTrigger::Watchers {
    ConditionService::WatcherList list;
};

GuideAutoTrigger::~GuideAutoTrigger() { Disarm(); }

size_t GuideAutoTrigger::WatcherCount() const { return watchers_ ? watchers_->list.size() : 0; }

void GuideAutoTrigger::Arm(GuideType type) {
    // Rearming drops the earlier watchers first, and a guide that is finished or has no unlock
    // conditions then stays unarmed.
    Disarm();
    if (GuideManager::IsGuideFinished(type)) return;
    std::shared_ptr<GuideManager::Config> config;
    if (!GuideManager::TryGetGuideConfig(type, config) || !config->unlockCondition || config->unlockCondition->empty()) return;
    watchers_ = std::make_shared<Watchers>();
    // The callback holds the trigger only while these watchers are its own.
    std::weak_ptr<Watchers> mine = watchers_;
    if (ConditionService::WatchAll(*config->unlockCondition, [this, mine] {
            if (auto w = mine.lock(); w && w == watchers_) OnAllMet();
        }, watchers_->list))
        guideType = type;
}

void GuideAutoTrigger::Disarm() {
    if (watchers_) ConditionService::StopAll(watchers_->list);
    // Releasing the list makes the weak pointer in a late callback expire, so it does nothing; the
    // destructor relies on this because the callback also captures `this`.
    watchers_.reset();
    guideType = GuideType::None;
}

// TryRunStep checks everything again, so a guide blocked by another on its layer is refused here.
void GuideAutoTrigger::OnAllMet() { GuideManager::TryRunStep(guideType, 1); }
