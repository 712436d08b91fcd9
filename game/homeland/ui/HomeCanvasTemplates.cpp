/*
 * Teaches the template system the component types that the home screen's packaged file names, then
 * registers that file and creates screens from it. Create calls Load, Load calls RegisterTypes,
 * and only then is the packaged template registered, since its component names must already be
 * known. Types owned by other domains are added through their own Register...HomeTypes functions.
 * Both steps are remembered, the types by a static flag and the template by its registration, so
 * repeated calls do not redo them.
 */
#include "game/homeland/ui/HomeCanvasTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/animals/AnimalsRegistration.h"
#include "game/arena/ArenaRegistration.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/prosperity/ProsperityRegistration.h"
#include "game/battlepass/BattlePassRegistration.h"
#include "game/gacha/GachaRegistration.h"
#include "game/guide/GuideRegistration.h"
#include "game/social/SocialRegistration.h"
#include "game/storage/StorageScreens.h"
#include "game/wishing/WishingRegistration.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/chat/ChatRegistration.h"
#include "game/items/ui/ResGetTip.h"
#include "game/phone/ChatPhoneMsg.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "game/homeland/ui/ElementLvState.h"
#include "game/homeland/ui/PropStateView.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/homeland/ui/CameraEntry.h"
#include "game/rooms/RoomsRegistration.h"
#include "game/survival/SurvivalRegistration.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/EnvInteractBtn.h"

void HomeCanvasTemplates::RegisterTypes() {
    // Set before the work starts, so the whole list runs once per process and a nested call
    // returns at once; nothing here undoes it, even when the template has to be registered again.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::TemplateData;
    using engine::ui::Button;
    namespace ui = engine::ui;
    RegisterKitTemplateTypes();
    // Guarded because the name may already be registered elsewhere; the components below without
    // such a check rely on the done flag alone.
    if (!TemplateData::IsRegistered("WrappedSlider")) TemplateData::RegisterComponent<WrappedSlider>("WrappedSlider");

    // The strings are the names used in the template data and the member pointers are what they
    // fill: Ref binds one object, Refs a list, and Listen ties a named button's click to a method.
    // Renaming a C++ member is free, but changing a string breaks the match with the file.
    TemplateData::RegisterComponent<CoreGameCanvas>("CoreGameCanvas")
        .Ref("uiRoot", &CoreGameCanvas::uiRoot)
        .Ref("headPointRoot", &CoreGameCanvas::headPointRoot)
        .Refs("leftUiList", &CoreGameCanvas::leftUiList)
        .Refs("rightUiList", &CoreGameCanvas::rightUiList)
        .Refs("upUiList", &CoreGameCanvas::upUiList)
        .Refs("downUiList", &CoreGameCanvas::downUiList)
        .Refs("uiEntities", &CoreGameCanvas::uiEntities)
        .Ref("phoneBtn", &CoreGameCanvas::phoneBtn)
        .Listen("onPhone", &Button::onClick, &CoreGameCanvas::OnButtonShowPhone)
        .Listen("onArena", &Button::onClick, &CoreGameCanvas::OnButtonShowArena)
        .Listen("onClan", &Button::onClick, &CoreGameCanvas::OnButtonShowClan)
        .Listen("onAnimalList", &Button::onClick, &CoreGameCanvas::OnButtonShowAnimalList)
        .Listen("onRareDraw", &Button::onClick, &CoreGameCanvas::OnButtonShowRareDraw)
        .Listen("onStorage", &Button::onClick, &CoreGameCanvas::OnButtonShowStorage)
        .Listen("onShop", &Button::onClick, &CoreGameCanvas::OnButtonShowShop)
        .Listen("onCamera", &Button::onClick, &CoreGameCanvas::OnButtonShowCamera)
        .Listen("onRoom", &Button::onClick, &CoreGameCanvas::OnButtonShowRoom);
    // Field takes a plain value from the data, where Ref takes a reference to another object or
    // component.
    TemplateData::RegisterComponent<LandEntryClick>("LandEntryClick")
        .Field("type", &LandEntryClick::type)
        .Field("step", &LandEntryClick::step)
        .Ref("clickButton", &LandEntryClick::clickButton);
    TemplateData::RegisterComponent<LandEntry>("LandEntry")
        .Field("moduleType", &LandEntry::moduleType)
        .Field("target", &LandEntry::target)
        .Field("guideAnimalId", &LandEntry::guideAnimalId)
        .Ref("guideClick", &LandEntry::guideClick)
        .Listen("onClick", &Button::onClick, &LandEntry::OnClick);
    // No bindings, yet the type must still be registered for the file to be able to name it.
    TemplateData::RegisterComponent<PhoneEntry>("PhoneEntry");
    TemplateData::RegisterComponent<CameraEntry>("CameraEntry");
    TemplateData::RegisterComponent<ChatPhoneMsg>("ChatPhoneMsg")
        .Ref("readDot", &ChatPhoneMsg::readDot)
        .Ref("redDot", &ChatPhoneMsg::redDot);
    TemplateData::RegisterComponent<EnvInteractBtn>("EnvInteractBtn").Listen("onClick", &Button::onClick, &EnvInteractBtn::OnButtonClick);
    RegisterChatHomeTypes();
    RegisterRoomHomeTypes();
    RegisterSurvivalHomeTypes();
    using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState;
    TemplateData::RegisterComponent<PlayerLevelState>("PlayerLevelState")
        .Ref("iconRect", &PlayerLevelState::iconRect)
        .Ref("icon", &PlayerLevelState::icon)
        .Ref("levelText", &PlayerLevelState::levelText)
        .Ref("uiParticle", &PlayerLevelState::uiParticle)
        .Ref("slider", &PlayerLevelState::slider)
        .Ref("levelExpText", &PlayerLevelState::levelExpText);
    using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::ElementLvState;
    TemplateData::RegisterComponent<ElementLvState>("ElementLvState")
        .Ref("levelText", &ElementLvState::levelText)
        .Ref("wrappedSlider", &ElementLvState::wrappedSlider)
        .Field("matchTag", &ElementLvState::matchTag)
        .Listen("onClick", &Button::onClick, &ElementLvState::OnClick);
    TemplateData::RegisterComponent<PropStateView>("PropStateView")
        .Ptr("viewRect", &PropStateView::viewRect)
        .Ptr("itemContent", &PropStateView::itemContent)
        .Field("resUiPath", &PropStateView::resUiPath);
    TemplateData::RegisterComponent<ResourceGroupTrigger>("ResourceGroupTrigger");
    // prefab is bound with TemplateField because it holds a template, not an object that already
    // stands in the canvas.
    TemplateData::RegisterComponent<ResourceGroup>("ResourceGroup")
        .Ref("container", &ResourceGroup::container)
        .TemplateField("prefab", &ResourceGroup::prefab)
        .Field("displayMode", &ResourceGroup::displayMode);
    RegisterBattlePassHomeTypes();
    // The module entries of the right edge, each with its red dot.
    if (!TemplateData::IsRegistered("RedDotInstance"))
        TemplateData::RegisterComponent<RedDotInstance>("RedDotInstance").Ref("redDotUI", &RedDotInstance::redDotUI);
    RegisterActivitiesHomeTypes();
    RegisterArenaHomeTypes();
    RegisterClanHomeTypes();
    RegisterAnimalHomeTypes();
    RegisterGuideHomeTypes();
    RegisterGachaHomeTypes();
    RegisterStorageHomeTypes();
    RegisterWishingHomeTypes();
    RegisterProsperityHomeTypes();
    TemplateData::RegisterComponent<ResGetTip>("ResGetTip")
        .Ref("sprite", &ResGetTip::sprite)
        .Ref("rectTransform", &ResGetTip::rectTransform)
        .Ref("text", &ResGetTip::text)
        .Ref("canvasGroup", &ResGetTip::canvasGroup)
        .Field("isUpdatePos", &ResGetTip::isUpdatePos)
        .Ref("headLayer", &ResGetTip::headLayer);
    // The two members are declared in ResourceUIUpdater, so they are bound through that class
    // while the data names CurrencyUpdater.
    TemplateData::RegisterComponent<CurrencyUpdater>("CurrencyUpdater")
        .Ptr("currencyIcon", &ResourceUIUpdater::currencyIcon)
        .Ptr("currencyText", &ResourceUIUpdater::currencyText);
}

bool HomeCanvasTemplates::Load() {
    // A template registered before, by an earlier call or by other code, is kept, and the packaged
    // file is not read again.
    if (engine::Template::IsRegistered(kCanvas)) return true;
    RegisterTypes();
    return engine::TemplateData::RegisterPackaged(kCanvas);
}

CoreGameCanvas* HomeCanvasTemplates::Create(engine::Transform* parent) {
    // Failure is logged here and answered with null, so the caller can fall back; the scene
    // builder then adds a bare CoreGameCanvas.
    if (!Load()) {
        engine::Log::Error(std::string("home screen: no template ") + kCanvas);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(kCanvas, parent);
    // The screen component is looked up on the template's top object; null comes back when nothing
    // was made or that object lacks it.
    return made ? made->GetComponent<CoreGameCanvas>() : nullptr;
}
