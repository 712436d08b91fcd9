/*
 * Binds the names used in the phone's data files to component types and their members, then
 * registers the templates those files or the added callbacks supply. Load is the usual way in: it
 * returns early for a known name, otherwise runs RegisterTypes and reads a packaged file only if
 * the name is still missing. Component types are bound once per process, while templates can go
 * away and are registered again on demand. Callbacks added from outside wait in a shared list and
 * run in the order they were added.
 */
#include "game/phone/ui/PhoneTemplates.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/phone/PhoneRegistration.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneGuide.h"
#include "game/phone/ui/PhoneMainDialog.h"
#include "game/phone/ui/PhoneUIManager.h"
#include "game/kit/ui/PlayerHeadItem.h"

namespace {
void RegisterComponentTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    namespace ui = engine::ui;
    RegisterKitTemplateTypes();
    // Tested first because other code may already have registered this engine type; the types
    // below have no such test, so this function relies on running once.
    if (!TemplateData::IsRegistered("SpriteRenderer")) TemplateData::RegisterComponent<engine::SpriteRenderer>("SpriteRenderer");

    // The quoted names are the keys the files use: a member can be renamed freely, but a changed
    // string no longer matches them.
    TemplateData::RegisterComponent<Phone>("Phone")
        .Field("openDuration", &Phone::openDuration)
        .Field("closeDuration", &Phone::closeDuration)
        .Ref("phoneUIManager", &Phone::phoneUIManager)
        .Ref("phoneObject", &Phone::phoneObject);
    TemplateData::RegisterComponent<PhoneMask>("PhoneMask").Ref("mask", &PhoneMask::mask);
    TemplateData::RegisterComponent<PhoneUIManager>("PhoneUIManager")
        .Ref("rect", &PhoneUIManager::rect)
        .Ref("backMask", &PhoneUIManager::backMask)
        .Ref("homeBtn", &PhoneUIManager::homeBtn)
        .Ref("homeIcon", &PhoneUIManager::homeIcon)
        .Ref("batteryIcon", &PhoneUIManager::batteryIcon)
        .Ref("timeText", &PhoneUIManager::timeText)
        .Ref("rotate", &PhoneUIManager::rotate)
        .Field("closeDuration", &PhoneUIManager::closeDuration)
        .Ref("panelContainer", &PhoneUIManager::panelContainer);
    TemplateData::RegisterComponent<AppItem>("AppItem")
        .Ref("icon", &AppItem::icon)
        .Ref("nameText", &AppItem::nameText)
        .Ref("maskPanel", &AppItem::maskPanel);
    TemplateData::RegisterComponent<PhoneGuide>("PhoneGuide")
        .Ref("rect", &PhoneGuide::rect)
        .Ref("tips", &PhoneGuide::tips)
        .Ref("tipsPanel", &PhoneGuide::tipsPanel)
        .Ref("maskObj", &PhoneGuide::maskObj)
        .Ref("raycastObj", &PhoneGuide::raycastObj);
    TemplateData::RegisterComponent<PhoneRotateTween>("PhoneRotateTween");
    TemplateData::RegisterComponent<PlayerGenderMark>("PlayerGenderMark").Ref("markImage", &PlayerGenderMark::markImage);
    TemplateData::RegisterComponent<PhoneMainDialog>("PhoneMainDialog")
        .Ref("content", &PhoneMainDialog::content)
        .TemplateField("appItemPrefab", &PhoneMainDialog::appItemPrefab)
        .Ref("phoneGuide", &PhoneMainDialog::phoneGuide)
        .Ref("nameText", &PhoneMainDialog::nameText)
        .Ref("lvText", &PhoneMainDialog::lvText)
        .Ref("genderMark", &PhoneMainDialog::genderMark)
        .Ref("versionText", &PhoneMainDialog::versionText)
        .Ref("stageRoot", &PhoneMainDialog::stageRoot)
        .Ref("stageScore", &PhoneMainDialog::stageScore)
        .Listen("onStage", &Button::onClick, &PhoneMainDialog::OnStageButtonClick)
        .Listen("onHead", &Button::onClick, &PhoneMainDialog::OnSelectPlayerHead)
        .Listen("onName", &Button::onClick, &PhoneMainDialog::OnChangeName);
}

void EnsureTypes() {
    // The comma expression makes the registration part of a static's initialisation, so it runs on
    // the first call and not on later ones.
    static const bool typed = (RegisterComponentTypes(), true);
    (void)typed;
}

std::vector<std::function<void()>>& SystemDialogs() {
    // A static inside the function exists as soon as somebody adds to it, even while other files'
    // globals are still being initialised.
    static std::vector<std::function<void()>> registrations;
    return registrations;
}
}  // namespace

void AddPhoneDialogTemplates(std::function<void()> registerTemplates) {
    // Nothing is registered yet. The callback runs on every later RegisterTypes call, so it must
    // cope with its templates being registered already.
    SystemDialogs().push_back(std::move(registerTemplates));
}

void PhoneTemplates::RegisterTypes() {
    EnsureTypes();
    // The home screen's icon, which the home screen's template names, and the apps' dialogs
    // built in code (the systems hand theirs in): the registered templates end with each Player.
    if (!engine::Template::IsRegistered("AppItem")) engine::TemplateData::RegisterPackaged("AppItem");
    // A callback must not add another one, since growing the vector would invalidate this loop,
    // nor Load a name that is still missing, which would recurse into here.
    for (const auto& registerTemplates : SystemDialogs()) registerTemplates();
}

bool PhoneTemplates::Load(std::string_view name) {
    if (engine::Template::IsRegistered(name)) return true;
    RegisterTypes();
    // Asked again because RegisterTypes may have just supplied the name: Load("AppItem") on a
    // fresh start gets its template there and does not read the file twice.
    return engine::Template::IsRegistered(name) || engine::TemplateData::RegisterPackaged(name);
}
