/*
 * Drives the phone step by step and reports what came up as a line of text. The steps act through
 * ShowPhone, a click on an icon and AppBtnEvt, so the phone's usual handlers do the work. The
 * advance callback lets time pass between an action and its report; without it the state is read
 * straight away.
 */
#include "game/phone/ui/PhoneSteps.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ui/PhoneMainDialog.h"
#include "model/Component.h"
#include "ui/dialogs/Dialog.h"

namespace {

constexpr float kOpenSeconds = 0.6f;  // past the fly-in

PhoneMainDialog* Home() {
    for (const auto& d : PhoneService::Instance().dialogStack.dialogs)
        if (auto* home = dynamic_cast<PhoneMainDialog*>(d.Get())) return home;
    return nullptr;
}

std::string Front() {
    DialogBase* top = PhoneService::Instance().dialogStack.Top();
    return top ? top->GetGameObject()->Name() : "none";
}

}  // namespace

std::string PhoneSteps::Open(const engine::Vector3& buttonPosition, const Advance& advance) {
    // Not awaited: the opening goes on while advance lets time pass.
    PhoneService::Instance().ShowPhone(buttonPosition).Forget();
    if (advance) advance(kOpenSeconds);
    PhoneMainDialog* home = Home();
    if (!PhoneService::Instance().isShown || !home) return "phone: not up";
    std::string line = "phone: up, apps";
    for (const auto& item : home->appItems)
        if (item && item->nameText) line += " " + item->nameText->text;
    return line + ", front " + Front();
}

std::string PhoneSteps::OpenApp(ModuleType module, const Advance& advance) {
    PhoneMainDialog* home = Home();
    if (home)
        for (const auto& item : home->appItems)
            if (item && item->app && item->app->config && item->app->config->moduleId == static_cast<int32_t>(module) && item->icon) {
                // Copied before the click, so the name in the report does not depend on the icon
                // afterwards.
                const std::string name = item->nameText ? item->nameText->text : std::to_string(item->app->config->moduleId);
                item->icon->Click();
                if (advance) advance(0.1f);
                return "phone: " + name + " -> front " + Front();
            }
    return "phone: no icon for " + std::to_string(static_cast<int32_t>(module));
}

std::string PhoneSteps::Close(const Advance& advance) {
    // Sends the button event until the phone is down, at most 8 times, so a phone that stays up
    // ends in a report instead of an endless loop.
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        for (int i = 0; i < 8 && PhoneService::Instance().isShown; ++i) bus->MyEventBus->Publish(AppBtnEvt{});
    // The 0.6 seconds outlast the phone's default drop of 0.3 and the mask's fade of 0.5.
    if (advance) advance(kOpenSeconds);
    return PhoneService::Instance().isShown ? "phone: still up" : "phone: down";
}
