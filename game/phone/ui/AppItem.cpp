/*
 * Takes one app icon from its unlock animation to the click that starts the app. Init borrows the
 * service's entry and, for a new app, leaves PlayUnlock in the entry's onPhoneOpened. Once the
 * mask has filled, the icon publishes the guide event, which holds tap-closing off; the click
 * clears isNew, publishes the guide's end and opens the app.
 */
#include "game/phone/ui/AppItem.h"

#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"
#include "model/Component.h"

namespace {

template <class T>
void Publish(const T& event) {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus) bus->MyEventBus->Publish(event);
}

}  // namespace

void AppItem::Init(PhoneAppEntry* entry) {
    app = entry;
    RefreshName();
    // listening_ keeps a second Init from adding a second click handler, which would open the app
    // twice per press.
    if (icon && !listening_) {
        listening_ = true;
        engine::Ref<AppItem> self(this);
        icon->onClick += [self] {
            if (self) self->OnClick();
        };
    }
    SetupGuide();
}

void AppItem::RefreshName() {
    if (nameText && app && app->config) nameText->text = engine::Localization::Get(app->config->name);
}

void AppItem::SetupGuide() {
    if (!app || !app->isNew) return;
    if (maskPanel) maskPanel->SetActive(true);
    engine::Ref<AppItem> self(this);
    app->onPhoneOpened = [self] {
        if (self) self->PlayUnlock();
    };
}

void AppItem::PlayUnlock() {
    Publish(PhoneOperateEvt{false});
    maskFill = 0.0f;
    engine::Ref<AppItem> self(this);
    // Runs maskFill from 0 to 1 in one second, linearly, so it is 0.25 after a quarter second; an
    // icon gone meanwhile reads as 1, the end value.
    fill_ = engine::tween::ToFloat([self] { return self ? self->maskFill : 1.0f; },
                                   [self](const float& f) {
                                       if (self) self->maskFill = f;
                                   },
                                   1.0f, 1.0f);
    fill_->SetEase(engine::tween::Ease::Linear);
    fill_->OnComplete([self] {
        if (!self) return;
        if (self->maskPanel) self->maskPanel->SetActive(false);
        const std::string desc = self->app && self->app->config ? self->app->config->desc : std::string();
        Publish(PhoneUiGuideEvt{desc, true, self->GetGameObject()->GetTransform()->Position()});
    });
}

void AppItem::OnClick() {
    if (!app) return;
    // Read before isNew is cleared, since the registry is told whether this click ended a guide.
    const bool wasGuide = app->isNew;
    if (wasGuide) {
        app->isNew = false;
        Publish(PhoneUiGuideEvt{"", false, GetGameObject()->GetTransform()->Position()});
    }
    if (app->clickOverride) {
        app->clickOverride();
        return;
    }
    if (app->config) PhoneAppRegistry::Open(static_cast<ModuleType>(app->config->moduleId), wasGuide);
}
