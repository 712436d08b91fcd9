#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/gacha/ui/CaptureViews.h"

#include <string>
#include <string_view>

#include "engine/assets/TemplateData.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPayDialog.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/battlepass/ui/BattlePassRewardPanel.h"
#include "game/battlepass/ui/BpRewardItem.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/gacha/ui/CaptureGachaScene.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/ranks/ui/RankItemViews.h"
#include "game/shop/ui/ShopDialogTemplates.h"

namespace {

constexpr std::string_view kPrefix = "Dialog/";

void RegisterTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<engine::ui::RectTransform>("RectTransform")
        .Field("anchorMin", &engine::ui::RectTransform::anchorMin)
        .Field("anchorMax", &engine::ui::RectTransform::anchorMax)
        .Field("pivot", &engine::ui::RectTransform::pivot)
        .Field("anchoredPosition", &engine::ui::RectTransform::anchoredPosition)
        .Field("sizeDelta", &engine::ui::RectTransform::sizeDelta);
    TemplateData::RegisterComponent<engine::ui::Text>("Text").Field("text", &engine::ui::Text::text);
    TemplateData::RegisterComponent<engine::ui::CanvasGroup>("CanvasGroup").Field("alpha", &engine::ui::CanvasGroup::alpha);
    TemplateData::RegisterComponent<engine::ui::RichText>("RichText").Field("text", &engine::ui::RichText::text);
    TemplateData::RegisterComponent<engine::ui::Image>("Image");
    TemplateData::RegisterComponent<engine::ui::Button>("Button");
    TemplateData::RegisterComponent<engine::ui::InputField>("InputField");
    TemplateData::RegisterComponent<BattlePassDialog>("BattlePassDialog").Ref("battlePassPanel", &BattlePassDialog::battlePassPanel);
    TemplateData::RegisterComponent<BattlePassPanel>("BattlePassPanel")
        .Ref("countDownText", &BattlePassPanel::countDownText)
        .Ref("levelText", &BattlePassPanel::levelText)
        .Ref("progText", &BattlePassPanel::progText)
        .Ref("titleText", &BattlePassPanel::titleText)
        .Ref("levelSliderIcon", &BattlePassPanel::levelSliderIcon)
        .Ref("activate", &BattlePassPanel::activate)
        .Ref("activated", &BattlePassPanel::activated)
        .Ref("levelParticle", &BattlePassPanel::levelParticle)
        .Ref("panelCanvasGroup", &BattlePassPanel::panelCanvasGroup)
        .Ref("rewardPanel", &BattlePassPanel::rewardPanel);
    // The pass's tier list: rows ("BpTierReward") of reward cells ("BpRewardItem").
    TemplateData::RegisterComponent<BattlePassRewardPanel>("BattlePassRewardPanel").Ref("adapter", &BattlePassRewardPanel::adapter);
    TemplateData::RegisterComponent<BattlePassAdapter>("BattlePassAdapter")
        .Ref("extraRewardItem", &BattlePassAdapter::extraRewardItem)
        .Nested(&BattlePassAdapter::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParamsWithPrefab::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParamsWithPrefab::defaultItemSize)
        .Field<float>("spacing", &engine::ui::list::BaseParamsWithPrefab::spacing)
        .TemplateField("ItemPrefab", &engine::ui::list::BaseParamsWithPrefab::ItemPrefab);
    TemplateData::RegisterComponent<BpTierReward>("BpTierReward")
        .Ref("descObj", &BpTierReward::descObj)
        .Ref("alreadyBuy", &BpTierReward::alreadyBuy)
        .Ref("endObj", &BpTierReward::endObj)
        .Ref("fillImage", &BpTierReward::fillImage)
        .Ref("activetTerBg", &BpTierReward::activetTerBg)
        .Ref("normalContainer", &BpTierReward::normalContainer)
        .Ref("tokenContainer", &BpTierReward::tokenContainer)
        .Ref("tierText", &BpTierReward::tierText)
        .Ref("unlockMask", &BpTierReward::unlockMask)
        .Ref("content", &BpTierReward::content)
        .Field("displayTemplates", &BpTierReward::displayTemplates);
    TemplateData::RegisterComponent<BpRewardItem>("BpRewardItem")
        .Ref("lockObj", &BpRewardItem::lockObj)
        .Ref("canClaimObj", &BpRewardItem::canClaimObj)
        .Ref("rewardCanvasGroup", &BpRewardItem::rewardCanvasGroup)
        .Refs("normalEffect", &BpRewardItem::normalEffect)
        .Refs("unlockEffect", &BpRewardItem::unlockEffect)
        .Refs("lockEffect", &BpRewardItem::lockEffect)
        .Listen("onClick", &engine::ui::Button::onClick, &BpRewardItem::OnClickEvent);
    TemplateData::RegisterComponent<BattlePassPayDialog>("BattlePassPayDialog").Ref("timeDown", &BattlePassPayDialog::timeDown);
    TemplateData::RegisterComponent<BattlePassPrivilegesDialog>("BattlePassPrivilegesDialog")
        .Refs("introContent", &BattlePassPrivilegesDialog::introContent)
        .Field("intervalTime", &BattlePassPrivilegesDialog::intervalTime)
        .Field("playTime", &BattlePassPrivilegesDialog::playTime);
    // The pass's guide ("ArenaBpGuideDialog_<type>").
    TemplateData::RegisterComponent<ActivityGuideDialog>("ActivityGuideDialog")
        .Ref("title", &ActivityGuideDialog::title)
        .Ref("continueText", &ActivityGuideDialog::continueText)
        .Field("playTime", &ActivityGuideDialog::playTime)
        .Field("intervalTime", &ActivityGuideDialog::intervalTime)
        .Refs("arrowContent", &ActivityGuideDialog::arrowContent)
        .Refs("introContent", &ActivityGuideDialog::introContent)
        .Ref("maskImage", &ActivityGuideDialog::maskImage);
    TemplateData::RegisterComponent<IntroductionItem>("IntroductionItem")
        .Ref("icon", &IntroductionItem::icon)
        .Ref("text", &IntroductionItem::text);

    using engine::ui::Button;
    TemplateData::RegisterComponent<LoginGroupDialog>("LoginGroupDialog")
        .Ref("email", &LoginGroupDialog::email)
        .Ref("facebook", &LoginGroupDialog::facebook)
        .Ref("google", &LoginGroupDialog::google)
        .Ref("apple", &LoginGroupDialog::apple)
        .Ref("guest", &LoginGroupDialog::guest)
        .Listen("onEmail", &Button::onClick, &LoginGroupDialog::OnEmailButtonClick)
        .Listen("onFacebook", &Button::onClick, &LoginGroupDialog::OnFaceBookButtonClick)
        .Listen("onGoogle", &Button::onClick, &LoginGroupDialog::OnGoogleButtonClick)
        .Listen("onApple", &Button::onClick, &LoginGroupDialog::OnAppleIdButtonClick)
        .Listen("onGuest", &Button::onClick, &LoginGroupDialog::OnGuestButtonClick);
    TemplateData::RegisterComponent<EmailLoginDialog>("EmailLoginDialog")
        .Ref("panelCode", &EmailLoginDialog::panelCode)
        .Ref("panelVerify", &EmailLoginDialog::panelVerify)
        .Ref("loading", &EmailLoginDialog::loading);
    TemplateData::RegisterComponent<EmailLoginPanelCode>("EmailLoginPanelCode")
        .Ref("privacyText", &EmailLoginPanelCode::privacyText)
        .Ref("email", &EmailLoginPanelCode::email)
        .Ref("inputError", &EmailLoginPanelCode::inputError)
        .Listen("onConfirm", &Button::onClick, &EmailLoginPanelCode::OnConfirmClick)
        .Listen("onCancel", &Button::onClick, &EmailLoginPanelCode::OnCancelClick);
    TemplateData::RegisterComponent<EmailLoginPanelVerify>("EmailLoginPanelVerify")
        .Ref("contentText", &EmailLoginPanelVerify::contentText)
        .Refs("verifyTexts", &EmailLoginPanelVerify::verifyTexts)
        .Ref("verifyInput", &EmailLoginPanelVerify::verifyInput)
        .Ref("errorText", &EmailLoginPanelVerify::errorText)
        .Listen("onConfirm", &Button::onClick, &EmailLoginPanelVerify::OnConfirmClick)
        .Listen("onCancel", &Button::onClick, &EmailLoginPanelVerify::OnCancelClick);

    // The capture draw's screen over the machine's scene.
    TemplateData::RegisterComponent<CaptureGachaDialog>("CaptureGachaDialog")
        .Ref("capturePanel", &CaptureGachaDialog::capturePanel)
        .Listen("onClose", &Button::onClick, &CaptureGachaDialog::OnCloseClick)
        .Listen("onRate", &Button::onClick, &CaptureGachaDialog::ShowRate);
    TemplateData::RegisterComponent<CaptureGachaPanel>("CaptureGachaPanel")
        .TemplateField("capture3DPre", &CaptureGachaPanel::capture3DPre)
        .Ref("resGroup", &CaptureGachaPanel::resGroup)
        .Ref("captureSingle", &CaptureGachaPanel::captureSingle)
        .Ref("captureMulti", &CaptureGachaPanel::captureMulti)
        .Ref("captureBtnContent", &CaptureGachaPanel::captureBtnContent)
        .Ref("backBtn", &CaptureGachaPanel::backBtn);
    TemplateData::RegisterComponent<CaptureBtn>("CaptureBtn")
        .Ref("btnText", &CaptureBtn::btnText)
        .Ref("redDot", &CaptureBtn::redDot)
        .Ref("content", &CaptureBtn::content)
        .Listen("onClick", &Button::onClick, &CaptureBtn::OnBtnClick);

    TemplateData::RegisterComponent<GamePlayDialog>("GamePlayDialog").Ref("ScrollContent", &GamePlayDialog::ScrollContent);
    TemplateData::RegisterComponent<RankingListDialog>("RankingListDialog")
        .Ref("playBtn", &RankingListDialog::playBtn)
        .Ref("uiAdapter", &RankingListDialog::uiAdapter);
    TemplateData::RegisterComponent<UIAdapter>("UIAdapter")
        .Ref("banner", &UIAdapter::banner)
        .Ref("tieleBg", &UIAdapter::tieleBg)
        .Ref("titleText_Colect", &UIAdapter::titleText_Colect)
        .Ref("titleText_Race", &UIAdapter::titleText_Race)
        .Ref("collectBanner", &UIAdapter::collectBanner)
        .Ref("raceBanner", &UIAdapter::raceBanner)
        .Ref("colleccTitleBg", &UIAdapter::colleccTitleBg)
        .Ref("raceTitleBg", &UIAdapter::raceTitleBg);
    TemplateData::RegisterComponent<PlayGameLoadingDialog>("PlayGameLoadingDialog")
        .Ref("tips", &PlayGameLoadingDialog::tips)
        .Refs("loadingImages", &PlayGameLoadingDialog::loadingImages);
    TemplateData::RegisterComponent<HarvestDialog>("HarvestDialog")
        .Ref("exitBtn", &HarvestDialog::exitBtn)
        .Ref("countDown", &HarvestDialog::countDown)
        .Ref("count", &HarvestDialog::count)
        .Ref("timeText", &HarvestDialog::timeText)
        .Ref("rank", &HarvestDialog::rank)
        .Ref("propRoot", &HarvestDialog::propRoot)
        .Listen("onExit", &Button::onClick, &HarvestDialog::OnClickExit);
    TemplateData::RegisterComponent<HarvestExitConfirmDialog>("HarvestExitConfirmDialog")
        .Listen("onQuit", &Button::onClick, &HarvestExitConfirmDialog::OnClickQuit)
        .Listen("onCancel", &Button::onClick, &HarvestExitConfirmDialog::OnClickCancel);
    TemplateData::RegisterComponent<HarvestSettlementDialog>("HarvestSettlementDialog")
        .Ref("infoPercent", &HarvestSettlementDialog::infoPercent)
        .Ref("point", &HarvestSettlementDialog::point)
        .Ref("playerRank", &HarvestSettlementDialog::playerRank)
        .Ref("TimeOut", &HarvestSettlementDialog::TimeOut)
        .Ref("GameOver", &HarvestSettlementDialog::GameOver)
        .Listen("onAgain", &Button::onClick, &HarvestSettlementDialog::OnClickAgain)
        .Listen("onQuit", &Button::onClick, &HarvestSettlementDialog::OnClickQuit);
}

}  // namespace

bool ActivityDialogTemplates::LoadPackaged(const char* templateName) {
    const std::string_view name(templateName);
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size()) return false;
    // The name is a file name under the resources' dialog folder: no way out of it.
    return engine::TemplateData::RegisterPackaged(name);
}

void ActivityDialogTemplates::Install() {
    // The component types stay for the process; the resolver ends with the Player, so each start sets it.
    static const bool typed = [] {
        RegisterTypes();
        ShopDialogTemplates::RegisterTypes();
        ArenaTemplates::RegisterTypes();
        return true;
    }();
    (void)typed;
    PhoneTemplates::RegisterTypes();
    ShopDialogTemplates::RegisterTemplates();
    engine::Template::SetResolver([](std::string_view name) {
        // The capture machine's scene and capsules are built in code, registered when first named.
        if (name == CaptureGachaScene::kTemplate || name.substr(0, std::string_view(CaptureGachaScene::kCapsulePrefix).size()) ==
                                                        CaptureGachaScene::kCapsulePrefix) {
            CaptureGachaScene::RegisterTemplates();
            return engine::Template::IsRegistered(name);
        }
        return LoadPackaged(std::string(name).c_str());
    });
}
