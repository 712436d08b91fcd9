#pragma once
// The step runners of the guide definitions. S is the caller's step-done action, F the manager's
// finish (it clears the guide's progress); each runs only when set, and the order of the two is
// part of each runner (an S that starts a following guide finds the layer free only after F).
#include <cstdint>
#include <string>

#include "game/guide/GuideManager.h"

enum class ModuleType : int32_t;

namespace GuideRunners {
inline void Call(const GuideAction& action) {
    if (action) action();
}
// Shows the dialog template "Dialog/<name>" through the dialog service with a new context
// (option: the dialog service's kStack 0, kToast 2, ignoreQueue 3); false when it is missing.
bool ShowDialogByName(const std::string& name, int32_t option);
}  // namespace GuideRunners

class PassThroughRunner : public IGuideRunner {
public:
    void RunStep(int32_t, const GuideAction& s, const GuideAction& f) override { GuideRunners::Call(s), GuideRunners::Call(f); }
};

class FinishFirstRunner : public IGuideRunner {
public:
    void RunStep(int32_t, const GuideAction& s, const GuideAction& f) override { GuideRunners::Call(f), GuideRunners::Call(s); }
};

// Shows a dialog by name, then S, F (or F, S when `finishFirst`).
class DialogGuideRunner : public IGuideRunner {
public:
    DialogGuideRunner(std::string dialog, int32_t option, bool finishFirst)
        : dialog_(std::move(dialog)), option_(option), finishFirst_(finishFirst) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;

private:
    std::string dialog_;
    int32_t option_;
    bool finishFirst_;
};

class RateUsRunner : public DialogGuideRunner {
public:
    RateUsRunner() : DialogGuideRunner("RateUsDialogNew", 0, false) {}
};
class FirstMoveRunner : public DialogGuideRunner {
public:
    FirstMoveRunner() : DialogGuideRunner("GuideEightDialog", 2, false) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;
};
class ClanOrderGuideRunner : public DialogGuideRunner {
public:
    ClanOrderGuideRunner() : DialogGuideRunner("ClanOrderGuideDialog", 3, true) {}
};
class ShellWishGuideRunner : public DialogGuideRunner {
public:
    ShellWishGuideRunner() : DialogGuideRunner("ShellWishingGuideDialog", 3, true) {}
};
class ActivityLandRankRunner : public DialogGuideRunner {
public:
    ActivityLandRankRunner() : DialogGuideRunner("ActivityLandRankGuideDialog", 3, true) {}
};
class ActivityLandRewardRunner : public DialogGuideRunner {
public:
    ActivityLandRewardRunner() : DialogGuideRunner("ActivityLandProgressGuideDialog", 3, true) {}
};

// Asks for the notification permission without waiting; S; F.
class NotifyPermissionRunner : public IGuideRunner {
public:
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;
};

// Marks a phone app newly unlocked; what follows depends on the module (Prosperity hands S to the
// phone, PartyGame and Camera open the phone, ActiveTask raises the message notice).
class PhoneAppUnlockRunner : public IGuideRunner {
public:
    explicit PhoneAppUnlockRunner(ModuleType module) : module_(module) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;

private:
    ModuleType module_;
};

class ProsperityUnlockRunner final : public PhoneAppUnlockRunner {
public:
    ProsperityUnlockRunner() : PhoneAppUnlockRunner(static_cast<ModuleType>(15)) {}
};
class PartyGameUnlockRunner final : public PhoneAppUnlockRunner {
public:
    PartyGameUnlockRunner() : PhoneAppUnlockRunner(static_cast<ModuleType>(7)) {}
};
class CameraUnlockRunner final : public PhoneAppUnlockRunner {
public:
    CameraUnlockRunner() : PhoneAppUnlockRunner(static_cast<ModuleType>(5)) {}
};
class ActiveTaskUnlockRunner final : public PhoneAppUnlockRunner {
public:
    ActiveTaskUnlockRunner() : PhoneAppUnlockRunner(static_cast<ModuleType>(9)) {}
};

// The guide dialog of an activity type (kind ActivityGuideDialog), ignoring the queue; F; S.
class ActivityGameGuideRunner : public IGuideRunner {
public:
    explicit ActivityGameGuideRunner(int32_t activityType) : activityType_(activityType) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;

private:
    int32_t activityType_;
};

// The battle pass guide dialog of the activity land's pass (activity type 13); F; S.
class ActivityLandBpRunner : public IGuideRunner {
public:
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;
};

// Arena (23): the arena guide; ArenaBp (24): the pass guide of activity type 7; others nothing; F; S.
class ArenaGuideRunner : public IGuideRunner {
public:
    explicit ArenaGuideRunner(GuideType type) : type_(type) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;

private:
    GuideType type_;
};

// The common click guide on the target registered for this guide and step; S; F.
class ClickGuideRunner : public IGuideRunner {
public:
    explicit ClickGuideRunner(GuideType type) : type_(type) {}
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override;

private:
    GuideType type_;
};
