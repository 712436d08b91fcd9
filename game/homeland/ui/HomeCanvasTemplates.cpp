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
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/battlepass/BattlePassRegistration.h"
#include "game/chat/ChatRegistration.h"
#include "game/items/ui/ResGetTip.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/EnvInteractBtn.h"

void HomeCanvasTemplates::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::TemplateData;
    using engine::ui::Button;
    namespace ui = engine::ui;
    RegisterKitTemplateTypes();
    if (!TemplateData::IsRegistered("WrappedSlider")) TemplateData::RegisterComponent<WrappedSlider>("WrappedSlider");

    TemplateData::RegisterComponent<CoreGameCanvas>("CoreGameCanvas")
        .Ref("uiRoot", &CoreGameCanvas::uiRoot)
        .Ref("headPointRoot", &CoreGameCanvas::headPointRoot)
        .Refs("leftUiList", &CoreGameCanvas::leftUiList)
        .Refs("rightUiList", &CoreGameCanvas::rightUiList)
        .Refs("upUiList", &CoreGameCanvas::upUiList)
        .Refs("downUiList", &CoreGameCanvas::downUiList)
        .Refs("uiEntities", &CoreGameCanvas::uiEntities)
        .Ref("phoneBtn", &CoreGameCanvas::phoneBtn)
        .Listen("onPhone", &Button::onClick, &CoreGameCanvas::OnButtonShowPhone);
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
    TemplateData::RegisterComponent<PhoneEntry>("PhoneEntry");
    TemplateData::RegisterComponent<EnvInteractBtn>("EnvInteractBtn").Listen("onClick", &Button::onClick, &EnvInteractBtn::OnButtonClick);
    RegisterChatHomeTypes();
    using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState;
    TemplateData::RegisterComponent<PlayerLevelState>("PlayerLevelState")
        .Ref("iconRect", &PlayerLevelState::iconRect)
        .Ref("icon", &PlayerLevelState::icon)
        .Ref("levelText", &PlayerLevelState::levelText)
        .Ref("uiParticle", &PlayerLevelState::uiParticle)
        .Ref("slider", &PlayerLevelState::slider)
        .Ref("levelExpText", &PlayerLevelState::levelExpText);
    TemplateData::RegisterComponent<ResourceGroupTrigger>("ResourceGroupTrigger");
    TemplateData::RegisterComponent<ResourceGroup>("ResourceGroup")
        .Ref("container", &ResourceGroup::container)
        .TemplateField("prefab", &ResourceGroup::prefab)
        .Field("displayMode", &ResourceGroup::displayMode);
    RegisterBattlePassHomeTypes();
    TemplateData::RegisterComponent<ResGetTip>("ResGetTip")
        .Ref("sprite", &ResGetTip::sprite)
        .Ref("rectTransform", &ResGetTip::rectTransform)
        .Ref("text", &ResGetTip::text)
        .Ref("canvasGroup", &ResGetTip::canvasGroup)
        .Field("isUpdatePos", &ResGetTip::isUpdatePos)
        .Ref("headLayer", &ResGetTip::headLayer);
    TemplateData::RegisterComponent<CurrencyUpdater>("CurrencyUpdater")
        .Ptr("currencyIcon", &ResourceUIUpdater::currencyIcon)
        .Ptr("currencyText", &ResourceUIUpdater::currencyText);
}

bool HomeCanvasTemplates::Load() {
    if (engine::Template::IsRegistered(kCanvas)) return true;
    RegisterTypes();
    return engine::TemplateData::RegisterPackaged(kCanvas);
}

CoreGameCanvas* HomeCanvasTemplates::Create(engine::Transform* parent) {
    if (!Load()) {
        engine::Log::Error(std::string("home screen: no template ") + kCanvas);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(kCanvas, parent);
    return made ? made->GetComponent<CoreGameCanvas>() : nullptr;
}
