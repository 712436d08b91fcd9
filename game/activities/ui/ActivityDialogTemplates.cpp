/*
 * Lets dialogs be built from packaged data instead of code. Install first registers the component
 * types with the keys their data may use, then sets the resolver that answers requests for a
 * template name. The resolver asks the gacha code, then the arena code, and falls back to
 * LoadPackaged for names neither of them claims. Types come before the resolver so that they are
 * known when a name is first resolved through it.
 */
#include "game/activities/ui/ActivityDialogTemplates.h"

#include <optional>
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
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/account/AccountRegistration.h"
#include "game/animals/AnimalsRegistration.h"
#include "game/arena/ArenaRegistration.h"
#include "game/battlepass/BattlePassRegistration.h"
#include "game/gacha/GachaRegistration.h"
#include "game/phone/PhoneRegistration.h"
#include "game/shop/ShopRegistration.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/ranks/ui/RankItemViews.h"

namespace {

constexpr std::string_view kPrefix = "Dialog/";

// Each string is the key in the dialog data and each member pointer is where the loaded value
// lands, so a key renamed here alone no longer matches the data although the code still compiles.
void RegisterTypes() {
    using engine::TemplateData;
    RegisterKitTemplateTypes();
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
    TemplateData::RegisterComponent<GamePlayDialog>("GamePlayDialog").Ref("ScrollContent", &GamePlayDialog::ScrollContent);
    TemplateData::RegisterComponent<RankingListDialog>("RankingListDialog")
        .Ref("playBtn", &RankingListDialog::playBtn)
        .Ref("uiAdapter", &RankingListDialog::uiAdapter)
        .Ref("WeeklyOSA", &RankingListDialog::WeeklyOSA)
        .Ref("loadingNode", &RankingListDialog::loadingNode)
        .Ref("netWorkStatePanel", &RankingListDialog::netWorkStatePanel)
        .Ref("clockPanelNode", &RankingListDialog::clockPanelNode);
    // Keys such as tieleBg and colleccTitleBg have to match the data letter for letter.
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
    // A Listen entry ties a named hookup in the data to a component's event and a method here: a
    // click on the button hooked up as onExit calls OnClickExit.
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

// Needs a non-null name. "Dialog/" alone is refused by the size test, while "Dialog/A" goes on to
// the packaged resources.
bool ActivityDialogTemplates::LoadPackaged(const char* templateName) {
    const std::string_view name(templateName);
    // On a name shorter than the prefix, substr returns the whole name instead of throwing, so
    // "Dia" just compares unequal.
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size()) return false;
    // The name is a file name under the resources' dialog folder: no way out of it.
    return engine::TemplateData::RegisterPackaged(name);
}

void ActivityDialogTemplates::Install() {
    // The component types stay for the process; the resolver ends with the Player, so each start sets it.
    static const bool typed = [] {
        // Runs on the first Install only; the static's initialiser is never entered again.
        RegisterTypes();
        RegisterBattlePassDialogTypes();
        RegisterAccountDialogTypes();
        RegisterGachaDialogTypes();
        RegisterShopDialogTypes();
        RegisterAnimalDialogTypes();
        RegisterArenaDialogTypes();
        return true;
    }();
    (void)typed;
    // From here on the steps are outside the static and are repeated by each Install.
    RegisterPhoneDialogTypes();
    RegisterAnimalDialogTemplates();
    engine::Template::SetResolver([](std::string_view name) {
        // An empty optional means the name is not claimed and the search goes on. A held value
        // ends it, even when it is false: the arena code and the packaged file are then not tried.
        if (const std::optional<bool> resolved = ResolveGachaTemplate(name)) return *resolved;
        if (const std::optional<bool> resolved = ResolveArenaTemplate(name)) return *resolved;
        // A string_view need not end in a null character, so the name is copied into a string that
        // lives until the call returns.
        return LoadPackaged(std::string(name).c_str());
    });
}
