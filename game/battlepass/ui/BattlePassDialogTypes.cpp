/*
 * Registers the component types that the pass's packaged dialogs and the home canvas refer to by
 * name. Each registration ties the names used in the packaged data to member pointers, and ties
 * listener names to a button's onClick and the method that handles it. The dialogs' types and the
 * home entry's type are registered by two separate functions. Nothing is created here: the calls
 * only describe how a component is filled when a package names it.
 */
#include "game/battlepass/BattlePassRegistration.h"

#include "engine/assets/TemplateData.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/battlepass/ui/BattlePassEntry.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPayDialog.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/battlepass/ui/BattlePassRewardPanel.h"
#include "game/battlepass/ui/BpRewardItem.h"

// The strings are the keys of the packaged data. Renaming a C++ member needs a change only in its
// member pointer, while changing a string cuts the link to the packages that use it.
void RegisterBattlePassDialogTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<BattlePassDialog>("BattlePassDialog").Ref("battlePassPanel", &BattlePassDialog::battlePassPanel);
    // The panel's two buttons are wired here: onClose reaches Close, which runs the callback the
    // dialog gave to Show, and onIntro opens the pass's guide dialog.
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
        .Ref("rewardPanel", &BattlePassPanel::rewardPanel)
        .Ref("extraRewardPanel", &BattlePassPanel::extraRewardPanel)
        .Listen("onClose", &engine::ui::Button::onClick, &BattlePassPanel::Close)
        .Listen("onIntro", &engine::ui::Button::onClick, &BattlePassPanel::CLickIntro);
    // The extra reward has a component of its own, which the main panel reaches through its
    // extraRewardPanel reference and fills with the same view model as the tier list.
    TemplateData::RegisterComponent<BattlePassExtraRewardPanel>("BattlePassExtraRewardPanel")
        .Ref("aniItem", &BattlePassExtraRewardPanel::aniItem)
        .Ref("bgObj", &BattlePassExtraRewardPanel::bgObj)
        .Ref("lockObj", &BattlePassExtraRewardPanel::lockObj)
        .Ref("fillImage", &BattlePassExtraRewardPanel::fillImage)
        .Ref("exDesc", &BattlePassExtraRewardPanel::exDesc)
        .Listen("onClick", &engine::ui::Button::onClick, &BattlePassExtraRewardPanel::OnClickExtraReward);
    // The pass's tier list: rows ("BpTierReward") of reward cells ("BpRewardItem").
    TemplateData::RegisterComponent<BattlePassRewardPanel>("BattlePassRewardPanel").Ref("adapter", &BattlePassRewardPanel::adapter);
    // extraRewardItem belongs to the adapter itself. The entries after Nested belong to its
    // _Params member, which is why their pointers name BaseParamsWithPrefab; an adapter field
    // added after Nested would be looked for in the wrong object.
    TemplateData::RegisterComponent<BattlePassAdapter>("BattlePassAdapter")
        .Ref("extraRewardItem", &BattlePassAdapter::extraRewardItem)
        .Nested(&BattlePassAdapter::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParamsWithPrefab::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParamsWithPrefab::defaultItemSize)
        .Field<float>("spacing", &engine::ui::list::BaseParamsWithPrefab::spacing)
        .TemplateField("ItemPrefab", &engine::ui::list::BaseParamsWithPrefab::ItemPrefab);
    // displayTemplates goes through Field, as a value of the row, while the row's objects go
    // through Ref. The row's buy button leads to OnButtonShowBpBuy.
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
        .Field("displayTemplates", &BpTierReward::displayTemplates)
        .Listen("onBuy", &engine::ui::Button::onClick, &BpTierReward::OnButtonShowBpBuy);
    // The display item comes from the shared kit, so its name may already be taken by another
    // registration; the check keeps that one and avoids a second under the same name.
    if (!TemplateData::IsRegistered("RewardDisplayItem"))
        TemplateData::RegisterComponent<RewardDisplayItem>("RewardDisplayItem")
            .Ptr("icon", &RewardDisplayItem::icon)
            .Ptr("countText", &RewardDisplayItem::countText)
            .Field("countDisplayMode", &RewardDisplayItem::countDisplayMode);
    // Reward cells point to this bar through their bpAnimationFuncBar reference, so both types
    // have to be registered for a cell to be filled completely.
    TemplateData::RegisterComponent<BPAnimationFuncBar>("BPAnimationFuncBar")
        .Ref("lockRectTransform", &BPAnimationFuncBar::lockRectTransform)
        .Ref("canClaimObj", &BPAnimationFuncBar::canClaimObj);
    // The three effect members use Refs, for a list of references under one name, where the other
    // members use Ref for a single object. A tap on the cell goes to OnClickEvent.
    TemplateData::RegisterComponent<BpRewardItem>("BpRewardItem")
        .Ref("lockObj", &BpRewardItem::lockObj)
        .Ref("canClaimObj", &BpRewardItem::canClaimObj)
        .Ref("claimedMark", &BpRewardItem::claimedMark)
        .Ref("reward", &BpRewardItem::reward)
        .Ref("bpAnimationFuncBar", &BpRewardItem::bpAnimationFuncBar)
        .Ref("rewardCanvasGroup", &BpRewardItem::rewardCanvasGroup)
        .Refs("normalEffect", &BpRewardItem::normalEffect)
        .Refs("unlockEffect", &BpRewardItem::unlockEffect)
        .Refs("lockEffect", &BpRewardItem::lockEffect)
        .Listen("onClick", &engine::ui::Button::onClick, &BpRewardItem::OnClickEvent);
    TemplateData::RegisterComponent<BpRewardPrivilegesWidget>("BpRewardPrivilegesWidget")
        .Ref("bpExInfo", &BpRewardPrivilegesWidget::bpExInfo)
        .Ref("exText", &BpRewardPrivilegesWidget::exText);
    TemplateData::RegisterComponent<BattlePassPayDialog>("BattlePassPayDialog")
        .Ref("timeDown", &BattlePassPayDialog::timeDown)
        .Listen("onBuy", &engine::ui::Button::onClick, &BattlePassPayDialog::OnConfirmCLick);
    // intervalTime and playTime are plain values, so the dialog's timing can be set in the
    // packaged data without touching the code.
    TemplateData::RegisterComponent<BattlePassPrivilegesDialog>("BattlePassPrivilegesDialog")
        .Listen("onClose", &engine::ui::Button::onClick, &BattlePassPrivilegesDialog::Close)
        .Refs("introContent", &BattlePassPrivilegesDialog::introContent)
        .Field("intervalTime", &BattlePassPrivilegesDialog::intervalTime)
        .Field("playTime", &BattlePassPrivilegesDialog::playTime);
}

void RegisterBattlePassHomeTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // Ptr binds raw pointer members such as sliderImage, and Ref binds engine::Ref members such as
    // effectRootTrans. currencyIcon and currencyText are inherited, hence the ResourceUIUpdater
    // pointers. bpActivityType and bpResType are fields, so the packaged file can replace their
    // defaults of 7 and 604.
    TemplateData::RegisterComponent<BattlePassEntry>("BattlePassEntry")
        .Field("bpActivityType", &BattlePassEntry::bpActivityType)
        .Field("bpResType", &BattlePassEntry::bpResType)
        .Ref("effectRootTrans", &BattlePassEntry::effectRootTrans)
        .Ref("bpRedDot", &BattlePassEntry::bpRedDot)
        .Ptr("sliderImage", &BattlePassEntry::sliderImage)
        .Ptr("currencyIcon", &ResourceUIUpdater::currencyIcon)
        .Ptr("currencyText", &ResourceUIUpdater::currencyText)
        .Listen("onClick", &Button::onClick, &BattlePassEntry::OnClick);
}
