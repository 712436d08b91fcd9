#pragma once
// The survival world's phone: which apps it shows, bringing it up and down, the apps a guide has
// just unlocked, and the stack of the dialogs on its screen; PhoneAppRegistry maps each app to
// the action that opens it and names its red-dot path. The phone's own views (the phone with its
// open and close moves, the mask behind it) are components of the survival scene; the service
// reaches them through the PhoneView its views register.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/app/ConditionService.h"
#include "game/phone/PhoneDialogStack.h"
#include "game/phone/PhonePlacement.h"

namespace engine {
class Transform;
}

template <class T>
class Dialog;
using DialogBase = Dialog<void>;

namespace Core::Model::Phone {
struct PhoneAppConfig;
}

struct PhoneAppEntry {
    std::shared_ptr<Core::Model::Phone::PhoneAppConfig> config;
    bool isNew = false;
    std::function<void()> onPhoneOpened;
    std::function<void()> clickOverride;
};

// Where the phone stands when it is up, and what runs when its opening move ends.
struct PhonePose {
    engine::Vector3 buttonPosition;
    PhonePlacementPose placed;
    std::function<void()> onOpened;
};

// The phone's opening and closing as the service drives them (the survival scene's Phone and
// PhoneMask components when they are there).
class PhoneView {
public:
    virtual ~PhoneView() = default;
    virtual void Open(const PhonePose& pose) = 0;
    // `onHalfClosed` runs when half of the closing move has passed.
    virtual void Close(std::function<void()> onHalfClosed) = 0;
};

class PhoneAppRegistry {
public:
    static void Open(ModuleType module, bool wasNew);
    static bool HasHandler(ModuleType module);
    static std::string GetRedDotPath(ModuleType module);
    // Replaces the handler of a module (tests and the modules that own their dialogs).
    static void SetHandler(ModuleType module, std::function<void(bool)> handler);
    // The handler a module brings for its own app, set at start-up; Reset keeps it.
    static void SetDefaultHandler(ModuleType module, std::function<void(bool)> handler);
    // Back to the built-in handlers and the modules' own.
    static void Reset();
};

class PhoneService {
public:
    static PhoneService& Instance();

    std::map<ModuleType, PhoneAppEntry> apps;
    PhoneDialogStack dialogStack;
    PhonePlacement placement;
    PhonePose currentPose;
    std::function<void()> messageNoticeAction;
    std::function<void()> afterCloseAction;
    std::optional<engine::CancellationTokenSource> showCancellation;
    bool isShown = false;

    // The survival scene's pieces, wired when it starts: the phone view (by default the packaged
    // "Phone" and "PhoneMask"), the player's stop, the
    // home screen's interface (slid away while the phone is up) and whether the building-upgrade
    // dialog is showing.
    std::function<std::unique_ptr<PhoneView>()> makeView;
    // The view used without `makeView`: the packaged phone, registered by the phone's views at
    // start-up. Without either the phone comes up with no view.
    static inline std::function<std::unique_ptr<PhoneView>()> defaultView;
    std::function<void()> stopPlayer;
    std::function<void(bool hide)> slideInterface;
    std::function<bool()> isBlockingDialogShowing;

    engine::Task<void> ShowPhone(engine::Vector3 pos);
    void HidePhone(std::function<void()> onClosed, bool restoreInterface);
    void RefreshApps();
    bool TryGetApp(ModuleType module, PhoneAppEntry*& entry);
    void MarkNewApp(ModuleType module, std::function<void()> afterClose);
    void SetMessageNoticeAction(std::function<void()> action) { messageNoticeAction = std::move(action); }
    void RaiseMessageNotice() {
        if (messageNoticeAction) messageNoticeAction();
    }
    void OnPhoneOpened();
    // A fresh service (tests, a new survival game).
    void Reset();

private:
    std::unique_ptr<PhoneView> view_;
    std::vector<std::unique_ptr<PhoneView>> closingViews_;  // kept until their moves end
    // Counts the showings: a half-close completion of an earlier showing that a new one has
    // overtaken leaves the new phone's state alone.
    uint64_t showing_ = 0;
};
