// The guide registry's rows and the step runners that show their dialogs.
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/classes2/common/GuideDialogs.h"
#include "game/classes3/ConditionService.h"
#include "game/classes3/NotifyService.h"
#include "game/classes3/phone/PhoneService.h"
#include "game/classes3/rules/GuideRunners.h"
#include "game/classes3/rules/MapGuideChain.h"
#include "game/survivalworld/guide/GuideEightDialog.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/survival/CoreGameCanvas.h"
#include "game/views/activity/ActivityBpUtils.h"
#include "game/views/activity/CommonActivityViewMgr.h"
#include "ui/dialogs/DialogUtil.h"

using GuideRunners::Call;

// Shows a dialog by name with a new, empty context. The option is cast without a check, so it has
// to be a value of DialogShowOption. The runners here ignore the result, so their step goes on
// even when no dialog appears.
bool GuideRunners::ShowDialogByName(const std::string& name, int32_t option) {
    return DialogUtil::ShowDialog<DialogBase>(std::make_shared<DialogContext>(), static_cast<DialogShowOption>(option), name) != nullptr;
}

// Both callbacks run right after the dialog is requested, not when it closes. finishFirst_ only
// sets their order: f then s when true, s then f when false.
void DialogGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    GuideRunners::ShowDialogByName(dialog_, option_);
    if (finishFirst_) {
        Call(f), Call(s);
    } else {
        Call(s), Call(f);
    }
}

void FirstMoveRunner::RunStep(int32_t step, const GuideAction& s, const GuideAction& f) {
    // Registered first because the base step asks for the dialog by its name.
    GuideEightDialog::RegisterTemplate();
    DialogGuideRunner::RunStep(step, s, f);
}

void NotifyPermissionRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    // The request's outcome is not awaited: both callbacks run as soon as this call returns.
    NotifyEntry::TriggerNotifyPermission();
    Call(s), Call(f);
}

void PhoneAppUnlockRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    auto& phone = PhoneService::Instance();
    if (module_ == ModuleType::Prosperity) {
        // Here s is handed to the phone service in place of being called, and only f runs now.
        phone.MarkNewApp(module_, s);
        Call(f);
        return;
    }
    // For the other modules s is neither passed on nor called, so nothing may depend on it for
    // their rows.
    phone.MarkNewApp(module_, nullptr);
    if (module_ == ModuleType::ActiveTask) {
        // ActiveTask raises a notice; other modules show the phone button, but only if the
        // homeland canvas is a CoreGameCanvas. The step finishes through f in either case.
        phone.RaiseMessageNotice();
    } else if (auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>()) {
        canvas->OnButtonShowPhone();
    }
    Call(f);
}

void ActivityGameGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    // activityType_ is a plain number turned into the enum by a cast, so the numbers in the table
    // below must match ActivityType.
    CommonActivityViewMgr::TyrShowActivityDialogByType(static_cast<CommonActivityViewMgr::ActivityType>(activityType_),
                                                       ActivityDialogType::ActivityGuideDialog,
                                                       std::make_shared<DialogContext>(), DialogShowOption::ignoreQueue);
    Call(f), Call(s);
}

void ActivityLandBpRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    GuideRunners::ShowDialogByName(ActivityBpUtils::GetGuideDialogNameByType(13), 3);
    Call(f), Call(s);
}

void ArenaGuideRunner::RunStep(int32_t, const GuideAction& s, const GuideAction& f) {
    // A type other than these two shows no dialog, yet both callbacks still run and the step ends.
    if (type_ == GuideType::ArenaBp) {
        GuideRunners::ShowDialogByName(ActivityBpUtils::GetGuideDialogNameByType(7), 3);
    } else if (type_ == GuideType::Arena) {
        GuideRunners::ShowDialogByName("ArenaGuideDialog", 3);
    }
    Call(f), Call(s);
}

void ClickGuideRunner::RunStep(int32_t step, const GuideAction& s, const GuideAction& f) {
    // type_ selects the target, which lets one class serve several rows. The callbacks run once
    // this call returns, whatever it found.
    GuideDialogs::ShowForRegisteredTarget(type_, step);
    Call(s), Call(f);
}

// Builds a new list on each call and gives it to the caller; each fixed row is handed ownership of
// its runner.
std::vector<std::unique_ptr<GuideDefinition>> MakeGuideDefinitions() {
    using T = GuideType;
    using L = GuideLayer;
    std::vector<std::unique_ptr<GuideDefinition>> rows;
    // Holds rows by reference, so it is usable only within this function.
    auto add = [&rows](T type, L layer, std::unique_ptr<IGuideRunner> runner) {
        rows.push_back(std::make_unique<FixedGuideDefinition>(type, layer, std::move(runner)));
    };
    add(T::PrivacyPolicy, L::UI, std::make_unique<PassThroughRunner>());
    // The guide type and the module are given separately and nothing compares them, so a new
    // unlock row has to name the matching module itself.
    add(T::CameraUnlock, L::UI, std::make_unique<PhoneAppUnlockRunner>(ModuleType::Camera));
    add(T::PartyGameUnlock, L::ThreeD, std::make_unique<PhoneAppUnlockRunner>(ModuleType::PartyGame));
    add(T::ActiveTaskUnlock, L::ThreeD, std::make_unique<PhoneAppUnlockRunner>(ModuleType::ActiveTask));
    add(T::RoomUnlock, L::UI, std::make_unique<PassThroughRunner>());
    add(T::FirstMove, L::UI, std::make_unique<FirstMoveRunner>());
    add(T::RateUs, L::UI, std::make_unique<RateUsRunner>());
    // These five rows share a runner class and differ by number: LadybugBlitz passes 2, which
    // becomes the ActivityType value 2 when its step runs.
    add(T::LadybugBlitz, L::ThreeD, std::make_unique<ActivityGameGuideRunner>(2));
    add(T::WarehouseFind, L::ThreeD, std::make_unique<ActivityGameGuideRunner>(3));
    add(T::BellRoundup, L::ThreeD, std::make_unique<ActivityGameGuideRunner>(4));
    add(T::LuckyDuck, L::ThreeD, std::make_unique<ActivityGameGuideRunner>(5));
    add(T::FeatherShot, L::ThreeD, std::make_unique<ActivityGameGuideRunner>(6));
    add(T::ActivityLandRank, L::UI, std::make_unique<ActivityLandRankRunner>());
    add(T::ActivityLandBp, L::UI, std::make_unique<ActivityLandBpRunner>());
    add(T::ActivityLandReward, L::UI, std::make_unique<ActivityLandRewardRunner>());
    add(T::NotifyPermission, L::UI, std::make_unique<NotifyPermissionRunner>());
    // The type appears twice, once for the row and once for the runner's target lookup; if they
    // differ, the step points at another guide's target.
    add(T::AnimalListUnlock, L::UI, std::make_unique<ClickGuideRunner>(T::AnimalListUnlock));
    add(T::DrawCard, L::UI, std::make_unique<ClickGuideRunner>(T::DrawCard));
    add(T::Evolution, L::UI, std::make_unique<ClickGuideRunner>(T::Evolution));
    add(T::Prosperity, L::UI, std::make_unique<PhoneAppUnlockRunner>(ModuleType::Prosperity));
    add(T::GuildOrder, L::UI, std::make_unique<ClanOrderGuideRunner>());
    // Both arena rows use one class, which picks its dialog by the type passed here.
    add(T::Arena, L::UI, std::make_unique<ArenaGuideRunner>(T::Arena));
    add(T::ArenaBp, L::UI, std::make_unique<ArenaGuideRunner>(T::ArenaBp));
    add(T::ShellWish, L::UI, std::make_unique<ShellWishGuideRunner>());
    add(T::CraftingDrag, L::UI, std::make_unique<FinishFirstRunner>());
    add(T::HomelandUnlock, L::UI, std::make_unique<FinishFirstRunner>());
    add(T::FarmGridDrag, L::UI, std::make_unique<FinishFirstRunner>());
    // Adds the map guide rows to the same list after the fixed ones, so it has to run before the
    // list is returned.
    MapGuideChain::AppendDefinitions(rows);
    return rows;
}
