/*
 * Binds the names used in the arena's packaged templates to C++ members and click handlers, then
 * loads those templates on request. RegisterTypes runs RegisterAllTypes once, which in turn calls
 * RegisterSelectionTypes for the line-up and match dialogs. Load puts the types in place before a
 * package is read, because the data refers to them by name. ResolveArenaTemplate takes another
 * path: three dialogs are built by C++ functions and registered when their name is asked for. The
 * TemplateData registry is shared with other code, which is why several entries ask IsRegistered
 * first.
 */
#include "game/arena/ui/ArenaTemplates.h"

#include <string>
#include <utility>

#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/Text.h"
#include "foundation/webimage/WebImage.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/arena/ui/ArenaBattleInfoDialog.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "game/arena/ui/ArenaBattleReportDialog.h"
#include "game/arena/ui/ArenaCompleteDialog.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaEntry.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/arena/ui/ArenaGuideDialogs.h"
#include "game/arena/ui/ArenaLayout3DRender.h"
#include "game/arena/ui/ArenaLayoutDialog.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/arena/ui/ArenaStageRewardInfoDialog.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/arena/ui/ArenaRankPanels.h"
#include "game/arena/ui/ArenaStagePromotion.h"
#include "game/arena/ui/ArenaWidgets.h"
#include "game/arena/ui/BeforeBattleInfoDialog.h"
#include "game/arena/ui/StagePromoContinueAnim.h"
#include "game/kit/ui/BoxRewardItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/arena/ArenaRegistration.h"

namespace {
// The line-up and match selection dialogs, their widgets and the opponent card.
void RegisterSelectionTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // The kit's types go in ahead of the IsRegistered checks below, so a type the kit has already
    // registered is left as it is. One pass through RegisterAllTypes reaches this call three
    // times, twice there and once here, so it has to tolerate being repeated.
    RegisterKitTemplateTypes();
    // The check keeps an earlier registration and its bindings in place. The arena types further
    // down carry no such check and count on this function being run once.
    if (!TemplateData::IsRegistered("UserNameText"))
        TemplateData::RegisterComponent<UserNameText>("UserNameText").Ref("nameText", &UserNameText::nameText);
    if (!TemplateData::IsRegistered("PlayerHeadItem")) TemplateData::RegisterComponent<PlayerHeadItem>("PlayerHeadItem").Ref("headIcon", &PlayerHeadItem::headIcon);
    TemplateData::RegisterComponent<ArenaPowerLevel>("ArenaPowerLevel").Ref("powerNum", &ArenaPowerLevel::powerNum);
    // Listen ties a name in the data to a Button's onClick and the handler it runs. The strings
    // are the contract with the packaged files: renaming one here still compiles but no longer
    // matches the data.
    TemplateData::RegisterComponent<ArenaCareerView>("ArenaCareerView")
        .Ref("careerIcon", &ArenaCareerView::careerIcon)
        .Ref("careerNameText", &ArenaCareerView::careerNameText)
        .Ref("endTimeText", &ArenaCareerView::endTimeText)
        .Listen("onIcon", &Button::onClick, &ArenaCareerView::OnItemClick);
    // countDownKey is bound as a plain value, so a template can replace the default
    // "ArenaTicketCountDown" and let two counters run under separate keys.
    TemplateData::RegisterComponent<ArenaTicketDisplayItem>("ArenaTicketDisplayItem")
        .Ref("ticketCountText", &ArenaTicketDisplayItem::ticketCountText)
        .Ref("ticketRecoverTimeText", &ArenaTicketDisplayItem::ticketRecoverTimeText)
        .Field("countDownKey", &ArenaTicketDisplayItem::countDownKey);
    // The stage badge is a member of the card and not a component of its own, so Nested steps into
    // it and the two Refs that follow name ArenaStageItem's members. Bindings for the card itself
    // have to come before that step in the chain.
    TemplateData::RegisterComponent<ArenaMatchCompetitorItem>("ArenaMatchCompetitorItem")
        .Ref("userName", &ArenaMatchCompetitorItem::userName)
        .Ref("powerLevel", &ArenaMatchCompetitorItem::powerLevel)
        .Ref("playerHead", &ArenaMatchCompetitorItem::playerHead)
        .Listen("onClick", &Button::onClick, &ArenaMatchCompetitorItem::OnClick)
        .Nested(&ArenaMatchCompetitorItem::userStageItem)
        .Ref("stageIcon", &ArenaStageItem::stageIcon)
        .Ref("stageScore", &ArenaStageItem::scoreLabel);
    auto selection = TemplateData::RegisterComponent<ArenaMatchSelectionDialog>("ArenaMatchSelectionDialog");
    // These are the dialog's own names. They are bound through the kept variable so that a later
    // statement can start again from the dialog and step into its panel.
    selection.Ref("arenaTicketDisplayItem", &ArenaMatchSelectionDialog::arenaTicketDisplayItem)
        .Listen("onRefresh", &Button::onClick, &ArenaMatchSelectionDialog::OnRefreshClick)
        .Listen("onClose", &Button::onClick, &ArenaMatchSelectionDialog::OnCloseClick);
    // competitorPreb takes a template to make cards from, while competitorContent and powerTxt
    // refer to objects that already exist in the dialog.
    selection.Nested(&ArenaMatchSelectionDialog::arenaMatchSelectionPanel)
        .TemplateField("competitorPreb", &ArenaMatchSelectionPanel::competitorPreb)
        .Ref("competitorContent", &ArenaMatchSelectionPanel::competitorContent)
        .Ref("powerTxt", &ArenaMatchSelectionPanel::powerTxt);
    auto layout = TemplateData::RegisterComponent<ArenaLayoutDialog>("ArenaLayoutDialog");
    layout.Ref("careerView", &ArenaLayoutDialog::careerView)
        .Listen("onAuto", &Button::onClick, &ArenaLayoutDialog::OnAutoClick)
        .Listen("onSave", &Button::onClick, &ArenaLayoutDialog::OnSaveClick)
        .Listen("onClose", &Button::onClick, &ArenaLayoutDialog::OnCloseClick);
    // Same pattern as the match dialog: the view inside the dialog gets its names on the dialog's
    // component, with animal3DRenderPre as a template and powerText as a reference.
    layout.Nested(&ArenaLayoutDialog::layoutView)
        .Ref("powerText", &ArenaLayoutView::powerText)
        .TemplateField("animal3DRenderPre", &ArenaLayoutView::animal3DRenderPre);
    // The line-up stage refers to a camera through mainCamera, so the engine's camera type must be
    // known by name as well. It is an engine type that other code may have registered already,
    // hence the check.
    if (!TemplateData::IsRegistered("Camera")) TemplateData::RegisterComponent<engine::Camera>("Camera");
    auto stage = TemplateData::RegisterComponent<ArenaLayout3DRender>("ArenaLayout3DRender");
    stage.Ref("mainCamera", &ArenaLayout3DRender::mainCamera).Refs("animalRoots", &ArenaLayout3DRender::animalRoots);
    // A camera placement as four numbers: "<prefix>X", "Y", "Z" and "Size".
    const auto placement = [&stage](const std::string& prefix, ArenaLayoutCameraParam ArenaLayout3DRender::*param) {
        // The size belongs to the camera parameter itself and the three axes to the position
        // inside it, so the axes need one more Nested step. Prefix "camera" gives "cameraSize",
        // "cameraX", "cameraY" and "cameraZ".
        auto bind = stage.Nested(param);
        bind.Field(prefix + "Size", &ArenaLayoutCameraParam::orthographicSize);
        bind.Nested(&ArenaLayoutCameraParam::localPosition)
            .Field(prefix + "X", &engine::Vector3::x)
            .Field(prefix + "Y", &engine::Vector3::y)
            .Field(prefix + "Z", &engine::Vector3::z);
    };
    placement("camera", &ArenaLayout3DRender::cameraParam);
    // The second set has the same shape under its own prefix, as in "cameraPadX", so both can sit
    // on one component without their names colliding.
    placement("cameraPad", &ArenaLayout3DRender::cameraParamPad);
}

// A rules dialog type with the activity rules dialog's fields.
template <class T>
void RegisterGuide(const char* type) {
    using engine::GameObject;
    // The members belong to ActivityGuideDialog, so T has to derive from it. The chain's type
    // depends on T, which is why each call needs the template keyword before its explicit type
    // argument.
    engine::TemplateData::RegisterComponent<T>(type)
        .template Ref<GameObject>("title", &ActivityGuideDialog::title)
        .template Ref<GameObject>("continueText", &ActivityGuideDialog::continueText)
        .template Field<float>("playTime", &ActivityGuideDialog::playTime)
        .template Field<float>("intervalTime", &ActivityGuideDialog::intervalTime)
        .template Refs<GameObject>("arrowContent", &ActivityGuideDialog::arrowContent)
        .template Refs<GameObject>("introContent", &ActivityGuideDialog::introContent)
        .template Ref<engine::ui::Image>("maskImage", &ActivityGuideDialog::maskImage);
}

// Meant to run through RegisterTypes, which lets it through once; a second direct call would
// register the unchecked types again.
void RegisterAllTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    RegisterKitTemplateTypes();
    // Registered without bindings: the data can name this component, but no member of it is filled
    // from here.
    TemplateData::RegisterComponent<ArenaNpcHeadInfo>("ArenaNpcHeadInfo");
    RegisterSelectionTypes();
    // The promotion dialog spans several component types. The dialog refers to its main panel, the
    // detail panel to the reward panel, and the reward panel holds in itemPre the template for its
    // rows, whose component is StagePromoRewardItem. The types are matched by name, so each one
    // must be registered before the dialog's file is read.
    TemplateData::RegisterComponent<ArenaStagePromotionDialog>("ArenaStagePromotionDialog")
        .Ref("mainPanel", &ArenaStagePromotionDialog::mainPanel)
        .Refs("panelRectList", &ArenaStagePromotionDialog::panelRectList)
        .Ref("continueCanvas", &ArenaStagePromotionDialog::continueCanvas)
        .Listen("onContinue", &Button::onClick, &ArenaStagePromotionDialog::OnContinueClick);
    TemplateData::RegisterComponent<ArenaStagePromoMainPanel>("ArenaStagePromoMainPanel")
        .Ref("panelRect", &ArenaStagePromoMainPanel::panelRect)
        .Ref("stageRect", &ArenaStagePromoMainPanel::stageRect)
        .Ref("stageIconRect", &ArenaStagePromoMainPanel::stageIconRect)
        .Ref("stageIcon", &ArenaStagePromoMainPanel::stageIcon)
        .Ref("wrappedSliderCanvas", &ArenaStagePromoMainPanel::wrappedSliderCanvas)
        .Ref("prepareParticle", &ArenaStagePromoMainPanel::prepareParticle)
        .Ref("bombParticle", &ArenaStagePromoMainPanel::bombParticle);
    TemplateData::RegisterComponent<ArenaStagePromoDetailPanel>("ArenaStagePromoDetailPanel")
        .Ref("canvasGroup", &ArenaStagePromoDetailPanel::canvasGroup)
        .Ref("rewardPanel", &ArenaStagePromoDetailPanel::rewardPanel);
    TemplateData::RegisterComponent<StagePromoRewardPanel>("StagePromoRewardPanel")
        .Ref("panelRect", &StagePromoRewardPanel::panelRect)
        .Ref("titleText", &StagePromoRewardPanel::titleText)
        .TemplateField("itemPre", &StagePromoRewardPanel::itemPre)
        .Ref("itemRoot", &StagePromoRewardPanel::itemRoot);
    TemplateData::RegisterComponent<StagePromoRewardItem>("StagePromoRewardItem")
        .Ref("iconImg", &StagePromoRewardItem::iconImg)
        .Ref("beforeValueText", &StagePromoRewardItem::beforeValueText)
        .Ref("afterValueText", &StagePromoRewardItem::afterValueText);
    RegisterKitTemplateTypes();
    if (!TemplateData::IsRegistered("WebImage")) TemplateData::RegisterComponent<Com::Vantor::EngineBase::WebImage>("WebImage");
    if (!TemplateData::IsRegistered("PlayerHeadItem"))
        TemplateData::RegisterComponent<PlayerHeadItem>("PlayerHeadItem").Ref("headIcon", &PlayerHeadItem::headIcon);
    // The stage reward dialog fills its pool with this type from rewardTemplate, so it has to be
    // known before that dialog's package is loaded.
    if (!TemplateData::IsRegistered("BoxRewardItem"))
        TemplateData::RegisterComponent<BoxRewardItem>("BoxRewardItem")
            .Ref("icon", &BoxRewardItem::icon)
            .Ref("rewardNumText", &BoxRewardItem::rewardNumText)
            .Ref("multipleText", &BoxRewardItem::multipleText);
    using engine::ui::Button;
    // The arrows are bound in two ways: preStageBtnObj and nextStageBtnObj as objects, so the
    // dialog can hide them at the ends of the table, and onPreStage and onNextStage as the clicks
    // that move by one stage.
    TemplateData::RegisterComponent<ArenaStageRewardInfoDialog>("ArenaStageRewardInfoDialog")
        .Ref("playerHead", &ArenaStageRewardInfoDialog::playerHead)
        .Ref("rewardDisplayContent", &ArenaStageRewardInfoDialog::rewardDisplayContent)
        .Ref("stageNameText", &ArenaStageRewardInfoDialog::stageNameText)
        .Ref("stageScoreRangeText", &ArenaStageRewardInfoDialog::stageScoreRangeText)
        .Ref("preStageBtnObj", &ArenaStageRewardInfoDialog::preStageBtnObj)
        .Ref("nextStageBtnObj", &ArenaStageRewardInfoDialog::nextStageBtnObj)
        .TemplateField("rewardTemplate", &ArenaStageRewardInfoDialog::rewardTemplate)
        .Listen("onPreStage", &Button::onClick, &ArenaStageRewardInfoDialog::OnPreStageClick)
        .Listen("onNextStage", &Button::onClick, &ArenaStageRewardInfoDialog::OnNextStageClick);
    if (!TemplateData::IsRegistered("IntroductionItem"))
        TemplateData::RegisterComponent<IntroductionItem>("IntroductionItem")
            .Ref("icon", &IntroductionItem::icon)
            .Ref("text", &IntroductionItem::text);
    // Both rules dialogs take the same field names from RegisterGuide and differ here just in
    // their class and type name, so a field added there reaches both.
    RegisterGuide<ArenaGuideDialog>("ArenaGuideDialog");
    RegisterGuide<ArenaBpGuideDialog>("ArenaBpGuideDialog");
    TemplateData::RegisterComponent<StagePromoContinueAnim>("StagePromoContinueAnim")
        .Ref("continueRect", &StagePromoContinueAnim::continueRect);
    // The introduction's two players: their timings under "myInfo." and "otherInfo.".
    auto before = TemplateData::RegisterComponent<BeforeBattleInfoShowDialog>("BeforeBattleInfoShowDialog");
    before.Field("bgAlpha", &BeforeBattleInfoShowDialog::bgAlpha);
    // Each pass binds the same three timings for one player, giving names such as
    // "myInfo.animTime" and "otherInfo.animTime". The dot is simply part of the name; it is Nested
    // that steps into the member.
    for (auto [prefix, info] : {std::pair{"myInfo.", &BeforeBattleInfoShowDialog::myInfo}, std::pair{"otherInfo.", &BeforeBattleInfoShowDialog::otherInfo}})
        before.Nested(info)
            .Field(std::string(prefix) + "startPosX", &BeforeBattlePlayerInfo::startPosX)
            .Field(std::string(prefix) + "animTime", &BeforeBattlePlayerInfo::animTime)
            .Field(std::string(prefix) + "animInterval", &BeforeBattlePlayerInfo::animInterval);
    // The hub's tab bars, pages and rows.
    if (!TemplateData::IsRegistered("TabButtonHub"))
        TemplateData::RegisterComponent<TabButtonHub>("TabButtonHub").Refs("tabs", &TabButtonHub::tabs).Refs("contents", &TabButtonHub::contents);
    if (!TemplateData::IsRegistered("TabButton"))
        TemplateData::RegisterComponent<TabButton>("TabButton").Ref("bgImage", &TabButton::bgImage).Ref("defaultText", &TabButton::defaultText);
    if (!TemplateData::IsRegistered("TabContent"))
        TemplateData::RegisterComponent<TabContent>("TabContent").Ref("canvasGroup", &TabContent::canvasGroup);
    // isGlobalRank is a value set by the data, so one row class can serve different lists, with
    // the template deciding which kind of row it is.
    TemplateData::RegisterComponent<ArenaRankPlayerItem>("ArenaRankPlayerItem")
        .Ref("rankText", &ArenaRankPlayerItem::rankText)
        .Ref("playerName", &ArenaRankPlayerItem::playerName)
        .Ref("scoreText", &ArenaRankPlayerItem::scoreText)
        .Ref("rankIcon", &ArenaRankPlayerItem::rankIcon)
        .Ref("playerIcon", &ArenaRankPlayerItem::playerIcon)
        .Ref("clanInfo", &ArenaRankPlayerItem::clanInfo)
        .Ref("clanName", &ArenaRankPlayerItem::clanName)
        .Field("isGlobalRank", &ArenaRankPlayerItem::isGlobalRank)
        .Listen("onClick", &Button::onClick, &ArenaRankPlayerItem::OnClick);
    if (!TemplateData::IsRegistered("GroupRankItem"))
        TemplateData::RegisterComponent<GroupRankItem>("GroupRankItem")
            .Ref("rankText", &GroupRankItem::rankText)
            .Ref("scoreText", &GroupRankItem::scoreText)
            .Ref("clanName", &GroupRankItem::clanName)
            .Ref("memberNumText", &GroupRankItem::memberNumText);
    if (!TemplateData::IsRegistered("RewardDisplayItem"))
        TemplateData::RegisterComponent<RewardDisplayItem>("RewardDisplayItem")
            .Ptr("icon", &RewardDisplayItem::icon)
            .Ptr("countText", &RewardDisplayItem::countText)
            .Field("countDisplayMode", &RewardDisplayItem::countDisplayMode);
    auto hub = TemplateData::RegisterComponent<ArenaRankDialog>("ArenaRankDialog");
    // The season list's header: the stage badge, the stage's name and its period rewards.
    auto header = hub.Nested(&ArenaRankDialog::seasonPanel).Nested(&ArenaSeasonRankPanel::basicInfo);
    // The header lies two levels below the hub, inside the season panel. Its names carry a
    // "season" prefix that the members lack, which keeps them distinct from the hub's own names.
    header.TemplateField("seasonRewardItem", &SeasonRankBasicInfo::rewardDisplayItem)
        .Ref("seasonRewards", &SeasonRankBasicInfo::rewardParent)
        .Ref("seasonStageName", &SeasonRankBasicInfo::stageName);
    // One level deeper, this binds the same ArenaStageItem members as the opponent card does, but
    // under other names: "stageIcon" there is "seasonStageIcon" here.
    header.Nested(&SeasonRankBasicInfo::stageItem)
        .Ref("seasonStageIcon", &ArenaStageItem::stageIcon)
        .Ref("seasonStageScore", &ArenaStageItem::scoreLabel);
    // Back on the dialog itself, not the header. Data names and member names need not agree:
    // "tipsText" fills tipsLabel, and "onFight" runs OnGotoSelectEnemyClick.
    hub.Ref("tabButtonHub", &ArenaRankDialog::tabButtonHub)
        .Ref("selfContent", &ArenaRankDialog::selfContent)
        .Ref("arenaTicketDisplayItem", &ArenaRankDialog::arenaTicketDisplayItem)
        .Ref("arenaCareer", &ArenaRankDialog::arenaCareer)
        .Ref("startBtn", &ArenaRankDialog::startBtn)
        .Ref("winStreakTips", &ArenaRankDialog::winStreakTips)
        .Ref("tipsText", &ArenaRankDialog::tipsLabel)
        .Ref("redDot", &ArenaRankDialog::redDot)
        .Listen("onBack", &Button::onClick, &ArenaRankDialog::OnBack)
        .Listen("onFight", &Button::onClick, &ArenaRankDialog::OnGotoSelectEnemyClick)
        .Listen("onFormation", &Button::onClick, &ArenaRankDialog::OnGotoFormationClick)
        .Listen("onGuide", &Button::onClick, &ArenaRankDialog::OnGuideClick)
        .Listen("onFightReport", &Button::onClick, &ArenaRankDialog::ClickFightReport)
        .Listen("onStageReward", &Button::onClick, &ArenaRankDialog::OnStageRewardClick);
    // The button appears both as a reference, which lets the dialog reach the component, and
    // through onContinue, which delivers its click.
    TemplateData::RegisterComponent<ArenaSeasonEndDialog>("ArenaSeasonEndDialog")
        .Ref("continueObj", &ArenaSeasonEndDialog::continueObj)
        .Ref("continueButton", &ArenaSeasonEndDialog::continueButton)
        .Ref("rewardContent", &ArenaSeasonEndDialog::rewardContent)
        .Listen("onContinue", &Button::onClick, &ArenaSeasonEndDialog::OnContinueClick);
}
}  // namespace

void ArenaTemplates::RegisterTypes() {
    // A function-local static is initialised once, even when threads race to it. RegisterAllTypes
    // returns nothing, so the comma expression supplies the value true for the variable.
    static const bool registered = (RegisterAllTypes(), true);
    (void)registered;
}

// Answers true at once for a registered template and otherwise has its package read. A failure is
// logged and returned but not remembered here, so a later call with the same name tries again.
bool ArenaTemplates::Load(const char* name) {
    // The types first: asking for the name may already read its file.
    RegisterTypes();
    // Asked before RegisterPackaged so that repeated loads of one dialog do not register its
    // package again.
    if (engine::Template::IsRegistered(name)) return true;
    if (engine::TemplateData::RegisterPackaged(name)) return true;
    engine::Log::Error(std::string("arena templates: no packaged ") + name);
    return false;
}

bool ArenaTemplates::LoadPromotion() {
    // Its file also holds the reward row the dialog's panel names.
    return Load(kPromotionDialog);
}

void RegisterArenaDialogTypes() { ArenaTemplates::RegisterTypes(); }

// Registers a dialog that is built in code when its name matches, and answers true. An empty
// result means the name is not in the table, which leaves the caller free to look elsewhere; false
// is not used as an answer.
std::optional<bool> ResolveArenaTemplate(std::string_view name) {
    using Build = void (*)(engine::GameObject&);
    // Each entry pairs a template name with the function that builds its object tree. A further
    // dialog built in code needs just one more row.
    static constexpr std::pair<std::string_view, Build> kBuilt[] = {
        {ArenaCompleteDialog::kTemplate, &ArenaCompleteDialog::Build},
        {ArenaBattleInfoDialog::kTemplate, &ArenaBattleInfoDialog::Build},
        {ArenaBattleReportDialog::kTemplate, &ArenaBattleReportDialog::Build},
    };
    for (const auto& [built, build] : kBuilt) {
        if (name != built) continue;
        // The builder is registered, not run, at this point. Names are compared whole, so a
        // partial match does not count.
        engine::Template::Register(std::string(built), build);
        return true;
    }
    // No log line here, unlike in Load: an unknown name is a normal outcome for a resolver.
    return std::nullopt;
}

// Registers the arena entry with its red dot on its own. RegisterAllTypes does not include this
// type, so code that needs the entry has to call this function as well.
void RegisterArenaHomeTypes() {
    engine::TemplateData::RegisterComponent<ArenaEntry>("ArenaEntry").Ref("redDot", &ArenaEntry::redDot);
}
