// The guide registry's rows and the step runners that show their dialogs.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/GameConversationDialog.h"
#include "game/kit/ui/CommonUnlockDialog.h"
#include "game/guide/ui/GuideDialogs.h"
#include "game/app/ConditionService.h"
#include "game/app/ui/NotifyService.h"
#include "game/phone/PhoneService.h"
#include "game/guide/GuideRegistration.h"
#include "game/guide/GuideTo.h"
#include "game/guide/GuideRunners.h"
#include "game/guide/MapGuideChain.h"
#include "game/guide/ui/GuideEightDialog.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityDialogs.h"
#include "ui/dialogs/DialogUtil.h"

using GuideRunners::Call;

bool GuideRunners::ShowDialogByName(const std::string& name, int32_t option) {
    return DialogUtil::ShowDialog<DialogBase>(std::make_shared<DialogContext>(), static_cast<DialogShowOption>(option), name) != nullptr;
}

void DialogGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    GuideRunners::ShowDialogByName(dialog_, option_);
    if (finishFirst_) {
        Call(f), Call(s);
    } else {
        Call(s), Call(f);
    }
}

void FirstMoveRunner::RunStep(int32_t step, const GuideAction& s, const GuideAction& f) {
    GuideEightDialog::RegisterTemplate();
    DialogGuideRunner::RunStep(step, s, f);
}

void NotifyPermissionRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    NotifyEntry::TriggerNotifyPermission();
    Call(s), Call(f);
}

void PhoneAppUnlockRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    auto& phone = PhoneService::Instance();
    if (module_ == ModuleType::Prosperity) {
        phone.MarkNewApp(module_, s);
        Call(f);
        return;
    }
    phone.MarkNewApp(module_, nullptr);
    if (module_ == ModuleType::ActiveTask) {
        phone.RaiseMessageNotice();
    } else if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) {
        canvas->OnButtonShowPhone();
    }
    Call(f);
}

void ActivityGameGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    ShowActivityDialog(static_cast<Core::Model::Activity::ActivityType>(activityType_), ActivityDialogType::ActivityGuideDialog,
                       std::make_shared<DialogContext>(), DialogShowOption::ignoreQueue);
    Call(f), Call(s);
}

void ActivityLandBpRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    GuideRunners::ShowDialogByName(ActivityBpUtils::GetGuideDialogNameByType(13), 3);
    Call(f), Call(s);
}

void ArenaGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    if (type_ == GuideType::ArenaBp) {
        GuideRunners::ShowDialogByName(ActivityBpUtils::GetGuideDialogNameByType(7), 3);
    } else if (type_ == GuideType::Arena) {
        GuideRunners::ShowDialogByName("ArenaGuideDialog", 3);
    }
    Call(f), Call(s);
}

void ClickGuideRunner::RunStep(int32_t step, const GuideAction& s, const GuideAction& f) {
    GuideDialogs::ShowForRegisteredTarget(type_, step);
    Call(s), Call(f);
}

namespace {
// The definitions, each with its fixed type, layer and runner.
class PrivacyPolicyGuide final : public FixedGuideDefinition {
public:
    PrivacyPolicyGuide() : FixedGuideDefinition(GuideType::PrivacyPolicy, GuideLayer::UI, std::make_unique<PassThroughRunner>()) {}
};
class CameraUnlockGuide final : public FixedGuideDefinition {
public:
    CameraUnlockGuide() : FixedGuideDefinition(GuideType::CameraUnlock, GuideLayer::UI, std::make_unique<CameraUnlockRunner>()) {}
};
class PartyGameUnlockGuide final : public FixedGuideDefinition {
public:
    PartyGameUnlockGuide() : FixedGuideDefinition(GuideType::PartyGameUnlock, GuideLayer::ThreeD, std::make_unique<PartyGameUnlockRunner>()) {}
};
class ActiveTaskUnlockGuide final : public FixedGuideDefinition {
public:
    ActiveTaskUnlockGuide() : FixedGuideDefinition(GuideType::ActiveTaskUnlock, GuideLayer::ThreeD, std::make_unique<ActiveTaskUnlockRunner>()) {}
};
class RoomUnlockGuide final : public FixedGuideDefinition {
public:
    RoomUnlockGuide() : FixedGuideDefinition(GuideType::RoomUnlock, GuideLayer::UI, std::make_unique<PassThroughRunner>()) {}
};
class FirstMoveGuide final : public FixedGuideDefinition {
public:
    FirstMoveGuide() : FixedGuideDefinition(GuideType::FirstMove, GuideLayer::UI, std::make_unique<FirstMoveRunner>()) {}
};
class RateUsGuide final : public FixedGuideDefinition {
public:
    RateUsGuide() : FixedGuideDefinition(GuideType::RateUs, GuideLayer::UI, std::make_unique<RateUsRunner>()) {}
};
class ActivityLandRankGuide final : public FixedGuideDefinition {
public:
    ActivityLandRankGuide() : FixedGuideDefinition(GuideType::ActivityLandRank, GuideLayer::UI, std::make_unique<ActivityLandRankRunner>()) {}
};
class ActivityLandBpGuide final : public FixedGuideDefinition {
public:
    ActivityLandBpGuide() : FixedGuideDefinition(GuideType::ActivityLandBp, GuideLayer::UI, std::make_unique<ActivityLandBpRunner>()) {}
};
class ActivityLandRewardGuide final : public FixedGuideDefinition {
public:
    ActivityLandRewardGuide() : FixedGuideDefinition(GuideType::ActivityLandReward, GuideLayer::UI, std::make_unique<ActivityLandRewardRunner>()) {}
};
class NotifyPermissionGuide final : public FixedGuideDefinition {
public:
    NotifyPermissionGuide() : FixedGuideDefinition(GuideType::NotifyPermission, GuideLayer::UI, std::make_unique<NotifyPermissionRunner>()) {}
};
class AnimalListUnlockGuide final : public FixedGuideDefinition {
public:
    AnimalListUnlockGuide() : FixedGuideDefinition(GuideType::AnimalListUnlock, GuideLayer::UI, std::make_unique<ClickGuideRunner>(GuideType::AnimalListUnlock)) {}
};
class DrawCardGuide final : public FixedGuideDefinition {
public:
    DrawCardGuide() : FixedGuideDefinition(GuideType::DrawCard, GuideLayer::UI, std::make_unique<ClickGuideRunner>(GuideType::DrawCard)) {}
};
class EvolutionGuide final : public FixedGuideDefinition {
public:
    EvolutionGuide() : FixedGuideDefinition(GuideType::Evolution, GuideLayer::UI, std::make_unique<ClickGuideRunner>(GuideType::Evolution)) {}
};
class ProsperityGuide final : public FixedGuideDefinition {
public:
    ProsperityGuide() : FixedGuideDefinition(GuideType::Prosperity, GuideLayer::UI, std::make_unique<ProsperityUnlockRunner>()) {}
};
class GuildOrderGuide final : public FixedGuideDefinition {
public:
    GuildOrderGuide() : FixedGuideDefinition(GuideType::GuildOrder, GuideLayer::UI, std::make_unique<ClanOrderGuideRunner>()) {}
};
class ShellWishGuide final : public FixedGuideDefinition {
public:
    ShellWishGuide() : FixedGuideDefinition(GuideType::ShellWish, GuideLayer::UI, std::make_unique<ShellWishGuideRunner>()) {}
};
class HomelandUnlockGuide final : public FixedGuideDefinition {
public:
    HomelandUnlockGuide() : FixedGuideDefinition(GuideType::HomelandUnlock, GuideLayer::UI, std::make_unique<FinishFirstRunner>()) {}
};
// An activity game's guide: the guide dialog of its activity type.
class ActivityGameGuide final : public FixedGuideDefinition {
public:
    ActivityGameGuide(GuideType type, int32_t activityType)
        : FixedGuideDefinition(type, GuideLayer::ThreeD, std::make_unique<ActivityGameGuideRunner>(activityType)) {}
};
class ArenaIntroGuide final : public FixedGuideDefinition {
public:
    explicit ArenaIntroGuide(GuideType type) : FixedGuideDefinition(type, GuideLayer::UI, std::make_unique<ArenaGuideRunner>(type)) {}
};
// A drag guide shows nothing itself: the caller's step does.
class DragGuide final : public FixedGuideDefinition {
public:
    explicit DragGuide(GuideType type) : FixedGuideDefinition(type, GuideLayer::UI, std::make_unique<FinishFirstRunner>()) {}
};

std::vector<std::unique_ptr<GuideDefinition>> MakeGuideDefinitions() {
    using T = GuideType;
    std::vector<std::unique_ptr<GuideDefinition>> rows;
    auto add = [&rows](std::unique_ptr<GuideDefinition> row) { rows.push_back(std::move(row)); };
    add(std::make_unique<PrivacyPolicyGuide>());
    add(std::make_unique<CameraUnlockGuide>());
    add(std::make_unique<PartyGameUnlockGuide>());
    add(std::make_unique<ActiveTaskUnlockGuide>());
    add(std::make_unique<RoomUnlockGuide>());
    add(std::make_unique<FirstMoveGuide>());
    add(std::make_unique<RateUsGuide>());
    add(std::make_unique<ActivityGameGuide>(T::LadybugBlitz, 2));
    add(std::make_unique<ActivityGameGuide>(T::WarehouseFind, 3));
    add(std::make_unique<ActivityGameGuide>(T::BellRoundup, 4));
    add(std::make_unique<ActivityGameGuide>(T::LuckyDuck, 5));
    add(std::make_unique<ActivityGameGuide>(T::FeatherShot, 6));
    add(std::make_unique<ActivityLandRankGuide>());
    add(std::make_unique<ActivityLandBpGuide>());
    add(std::make_unique<ActivityLandRewardGuide>());
    add(std::make_unique<NotifyPermissionGuide>());
    add(std::make_unique<AnimalListUnlockGuide>());
    add(std::make_unique<DrawCardGuide>());
    add(std::make_unique<EvolutionGuide>());
    add(std::make_unique<ProsperityGuide>());
    add(std::make_unique<GuildOrderGuide>());
    add(std::make_unique<ArenaIntroGuide>(T::Arena));
    add(std::make_unique<ArenaIntroGuide>(T::ArenaBp));
    add(std::make_unique<ShellWishGuide>());
    add(std::make_unique<DragGuide>(T::CraftingDrag));
    add(std::make_unique<HomelandUnlockGuide>());
    add(std::make_unique<DragGuide>(T::FarmGridDrag));
    MapGuideChain::AppendDefinitions(rows);
    return rows;
}
}  // namespace

void RegisterGuide() {
    GuideManager::SetDefinitionSource(&MakeGuideDefinitions);
    GuideTo::SetActions({&SourceGuide::GuideToResource, &SourceGuide::GuideToElement, &SourceGuide::GuideToCondition});
    // The dialogs the guide steps open: the pointing hand and text, the animals' conversation and
    // the module unlock.
    const std::pair<const char*, void (*)()> dialogs[] = {
        {"Dialog/CommonGuideDialog", &CommonGuideDialog::RegisterTemplate},
        {"Dialog/GameConversationDialog", &GameConversationDialog::RegisterTemplate},
        {"Dialog/CommonUnlockDialog", &CommonUnlockDialog::RegisterTemplate},
    };
    for (const auto& [name, registerTemplate] : dialogs)
        if (!engine::Template::IsRegistered(name)) registerTemplate();
}
