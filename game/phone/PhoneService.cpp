/*
 * Runs the phone's life cycle and maps each app to the code that opens it. ShowPhone refreshes the
 * app list, waits for blocking dialogs, computes the pose and opens a view, which reports back
 * through OnPhoneOpened. HidePhone hands the view a completion that restores the interface events
 * and runs the waiting callbacks. Since a new phone can come up while an old one is still closing,
 * each showing has a number that the completion compares. App handlers live in a table filled on
 * first use, with registered defaults laid over the built-in ones.
 */
#include "game/phone/PhoneService.h"

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/RedDotService.h"
#include "game/photo/PhotoScreens.h"
#include "game/survival/SceneCameraManager.h"
#include "model/Component.h"
#include "ui/dialogs/Dialog.h"

namespace {

template <class T>
void Publish(const T& event) {
    // Without a bus the event is dropped.
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus) bus->MyEventBus->Publish(event);
}

const char* ModuleName(ModuleType m) {
    switch (m) {
        case ModuleType::Camera: return "Camera";
        case ModuleType::Settings: return "Settings";
        case ModuleType::Map: return "Map";
        case ModuleType::PartyGame: return "PartyGame";
        case ModuleType::ActiveTask: return "ActiveTask";
        case ModuleType::Mail: return "Mail";
        case ModuleType::Prosperity: return "Prosperity";
        case ModuleType::Friend: return "Friend";
        case ModuleType::AniChat: return "AniChat";
        case ModuleType::Contacts: return "Contacts";
        default: return "Unknown";
    }
}

std::map<ModuleType, std::function<void(bool)>>& Handlers() {
    static std::map<ModuleType, std::function<void(bool)>> handlers;
    static bool filled = false;
    if (!filled) {
        // Set before Reset, which calls Handlers again; setting it afterwards would recurse
        // without end.
        filled = true;
        PhoneAppRegistry::Reset();
    }
    return handlers;
}

// Kept apart from the live table so that these handlers survive a Reset, which clears the other
// one and copies them back.
std::map<ModuleType, std::function<void(bool)>>& ModuleHandlers() {
    static std::map<ModuleType, std::function<void(bool)>> handlers;
    return handlers;
}

void OpenOnPhone(const char* name, int32_t option) { PhoneService::Instance().dialogStack.Show(name, option); }

constexpr int32_t kStack = 0, kToast = 2;

}  // namespace

// ---- registry

void PhoneAppRegistry::Reset() {
    auto& h = Handlers();
    h.clear();
    h[ModuleType::Camera] = [](bool wasNew) {
        // Photo mode starts from the closing callback, once the phone is down; the false keeps the
        // interface from sliding back in first.
        PhoneService::Instance().HidePhone(
            [wasNew] {
                if (wasNew) return;  // the guide that announced the app leads on
                OpenPhotoMode();
                if (SceneCameraManager* cameras = SceneCameraManager::Instance()) cameras->SwitchToPhotoCamera();
            },
            false);
    };
    h[ModuleType::Settings] = [](bool) { OpenOnPhone("SettingDialog", kToast); };
    h[ModuleType::Map] = [](bool) { OpenOnPhone("MiniMapDialog", kToast); };
    h[ModuleType::PartyGame] = [](bool) {
        // The dialog opens even while the module is locked; the guide event then follows it.
        OpenOnPhone("GamePlayDialog", kStack);
        if (!ModuleUnlock::IsModuleUnlocked(ModuleType::PartyGame)) Publish(PartyGuideStruct{});
    };
    h[ModuleType::ActiveTask] = [](bool) { OpenOnPhone("ActiveTaskDialog", kStack); };
    h[ModuleType::Mail] = [](bool) { OpenOnPhone("MailBoxDialog", kStack); };
    h[ModuleType::Friend] = [](bool) { OpenOnPhone("FriendDialog", kToast); };
    h[ModuleType::AniChat] = [](bool) { OpenOnPhone("ChatDialog", kStack); };
    // Copied last, so a registered default replaces the built-in handler of the same module.
    for (const auto& [module, handler] : ModuleHandlers()) h[module] = handler;
}

void PhoneAppRegistry::Open(ModuleType module, bool wasNew) {
    auto& h = Handlers();
    auto it = h.find(module);
    if (it == h.end() || !it->second) {
        engine::Log::Warning(engine::Format("No handler registered for app type: {0}", std::string(ModuleName(module))));
        return;
    }
    // Run from a copy: a handler may call SetHandler or Reset, which would destroy the stored
    // function while it is running.
    auto handler = it->second;
    handler(wasNew);
}

bool PhoneAppRegistry::HasHandler(ModuleType module) {
    auto& h = Handlers();
    auto it = h.find(module);
    return it != h.end() && it->second;
}

std::string PhoneAppRegistry::GetRedDotPath(ModuleType module) { return PhoneRedDotPath(static_cast<int32_t>(module)); }

// Lasts until the next Reset, unlike SetDefaultHandler, which also writes the table that Reset
// copies from.
void PhoneAppRegistry::SetHandler(ModuleType module, std::function<void(bool)> handler) {
    Handlers()[module] = std::move(handler);
}

void PhoneAppRegistry::SetDefaultHandler(ModuleType module, std::function<void(bool)> handler) {
    ModuleHandlers()[module] = handler;
    Handlers()[module] = std::move(handler);
}

// ---- service

PhoneService& PhoneService::Instance() {
    static PhoneService service;
    return service;
}

void PhoneService::Reset() {
    // Signals a ShowPhone still waiting on the old token before the state is replaced.
    if (showCancellation) showCancellation->Cancel();
    *this = PhoneService();
}

void PhoneService::RefreshApps() {
    if (auto cfg = ModuleUnlock::ModuleGuideConfig; cfg && cfg->phoneConfig) {
        for (const auto& app : *cfg->phoneConfig) {
            if (!app) continue;
            const auto module = static_cast<ModuleType>(app->moduleId);
            // Entries already present are left alone, so a new mark or a pending open action
            // survives the refresh.
            if (module == ModuleType::Contacts || !ModuleUnlock::IsModuleUnlocked(module) ||
                !PhoneAppRegistry::HasHandler(module) || apps.count(module))
                continue;
            apps[module].config = app;
        }
    }
    isShown = false;
}

bool PhoneService::TryGetApp(ModuleType module, PhoneAppEntry*& entry) {
    auto it = apps.find(module);
    entry = it == apps.end() ? nullptr : &it->second;
    return entry != nullptr;
}

// Adds the app without checking its unlock state or handler, and its config stays null when none
// matches. There is one slot for the close action: each call replaces the previous one, even with
// an empty function.
void PhoneService::MarkNewApp(ModuleType module, std::function<void()> afterClose) {
    auto it = apps.find(module);
    if (it != apps.end()) {
        it->second.isNew = true;
    } else {
        PhoneAppEntry entry;
        entry.isNew = true;
        if (auto cfg = ModuleUnlock::ModuleGuideConfig; cfg && cfg->phoneConfig)
            for (const auto& app : *cfg->phoneConfig)
                if (app && app->moduleId == static_cast<int32_t>(module)) entry.config = app;
        apps[module] = std::move(entry);
    }
    afterCloseAction = std::move(afterClose);
}

engine::Task<void> PhoneService::ShowPhone(engine::Vector3 pos) {
    if (isShown) co_return;
    RefreshApps();
    // `isShown` turns true only at the end, so a second call can arrive while the first still
    // waits. Cancelling the first one's token keeps both from opening a phone.
    if (showCancellation) showCancellation->Cancel();
    showCancellation.emplace();
    const engine::CancellationToken token = showCancellation->Token();
    if (isBlockingDialogShowing && isBlockingDialogShowing()) {
        // The predicate is tested again inside the wait because the hook can be cleared meanwhile.
        co_await engine::WaitWhile([this] { return isBlockingDialogShowing && isBlockingDialogShowing(); }, token);
        co_await engine::Delay(1.0, token);
    }
    if (stopPlayer) stopPlayer();
    dialogStack.Clear();
    if (slideInterface) slideInterface(true);
    currentPose = PhonePose{pos, placement.ComputePose(pos), [this] { OnPhoneOpened(); }};
    // `makeView` wins over `defaultView`. With neither, the phone still counts as shown, and
    // HidePhone then completes at once.
    view_ = makeView ? makeView() : defaultView ? defaultView() : nullptr;
    ++showing_;
    if (view_) view_->Open(currentPose);
    Publish(EventFarmHide{true});
    // False here while the phone is on its way up; OnPhoneOpened publishes true once it has
    // arrived.
    Publish(PhoneOperateEvt{false});
    isShown = true;
}

void PhoneService::OnPhoneOpened() {
    Publish(PhoneOperateEvt{true});
    for (auto& [module, entry] : apps) {
        // Taken out and cleared before the call, so each action runs once and one that sets a
        // successor doesn't lose it. The explicit null is needed because a moved-from function has
        // no specified content.
        auto action = std::move(entry.onPhoneOpened);
        entry.onPhoneOpened = nullptr;
        if (action) action();
    }
}

void PhoneService::HidePhone(std::function<void()> onClosed, bool restoreInterface) {
    // With no phone up the callback runs immediately, and a waiting `afterCloseAction` is left for
    // a real close.
    if (!isShown) {
        if (onClosed) onClosed();
        return;
    }
    if (restoreInterface && slideInterface) slideInterface(false);
    // Say showing 1 is closing when ShowPhone starts showing 2: the completion holds 1, finds 2,
    // and leaves the newer phone's hidden interface and dialog stack alone. Both callbacks still
    // run.
    const uint64_t showing = showing_;
    auto completion = [this, showing, onClosed = std::move(onClosed)] {
        // A newer phone came up before this one half closed: its state is not this one's.
        const bool overtaken = showing != showing_;
        if (!overtaken) Publish(EventFarmHide{false});
        if (onClosed) onClosed();
        // Emptied before the call, so the action may set a new one for the next close.
        auto after = std::move(afterCloseAction);
        afterCloseAction = nullptr;
        if (after) after();
        if (!overtaken) dialogStack.Clear();
    };
    std::unique_ptr<PhoneView> closing = std::move(view_);
    // Cleared before Close, so callbacks that run during it already see the phone as down.
    isShown = false;
    if (closing) {
        PhoneView* raw = closing.get();
        // The list keeps the view alive while it closes, as its completion may come after this
        // method returns. The raw pointer stays valid because only ownership moves.
        closingViews_.push_back(std::move(closing));
        raw->Close(std::move(completion));
    } else {
        completion();
    }
}
