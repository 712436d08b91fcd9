// The building upgrade dialog over the packaged main home (level 1 -> 2: 80 of 201, 20 of 301,
// 300 s): cost lines, the fill-up of a shortfall, build times and the running upgrade's bar.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ui/NotEnoughResTipsDialog.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "tests/ui/TapButton.h"
#include "game/homeland/ui/BuildingUpgradeWidgets.h"
#include "engine/l10n/Localization.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/kit/ui/TipManager.h"
#include "game/homeland/ui/BuildingUpgradeItems.h"
#include "model/Component.h"
#include "game/shop/ui/ShopDialogs.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

// Opens the upgrade dialog in the entered home scene, presses its buttons by object name and
// checks both its widgets and the calls that come out of it. Open() ties the dialog's callbacks to
// the fixture, so a tap ends up in upgrades or speedUps, while the show events from the bus end up
// in shows. State changes reach the open dialog through stock, model or bus events, and the tests
// then read the redrawn widgets. The recorder is subscribed after Enter() and leaves the bus only
// once TearDown has closed the dialogs.
class BuildingUpgradeDialogTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        // The builder adds only the component; the first test confirms through the context's
        // OnConfirm instead of tapping a button.
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
        Enter();
        EventBusObj::Instance()->MyEventBus.Get()->Bus()->Subscribe<BuildingDialogShowEvent>(
            EventHandler<BuildingDialogShowEvent>(this, &BuildingUpgradeDialogTest::OnShow));
    }
    // Closed while the recorder lives.
    void TearDown() override {
        DialogUtil::CloseAll();
        // The handler points at this fixture, so it must leave the bus before the fixture is
        // destroyed; a later publish would otherwise call into a dead object.
        EventBusObj::Instance()->MyEventBus.Get()->Bus()->Unsubscribe<BuildingDialogShowEvent>(
            EventHandler<BuildingDialogShowEvent>(this, &BuildingUpgradeDialogTest::OnShow));
    }
    // The sign tells closing from opening, which keeps both kinds in one ordered list: opening and
    // closing the home gives kHome, -kHome.
    void OnShow(const BuildingDialogShowEvent& e) { shows.push_back(e.IsClose ? -e.ElementId : e.ElementId); }
    BuildingUpgradeDialog* Open() {
        HomelandDialogs::RegisterTemplates();
        auto ctx = std::make_shared<BuildingUpgradeDialogContext>();
        ctx->ElementId = kHome;
        ctx->ShowRequire = true;
        // The flag is false when the held stock pays for everything and true when the upgrade
        // follows a confirmed fill-up.
        ctx->OnUpgrade = [this](bool filled) { upgrades.push_back(filled); };
        ctx->OnSpeedUp = [this] { ++speedUps; };
        return DialogUtil::ShowDialog<BuildingUpgradeDialog>(ctx);
    }
    void SetHeld(int32_t key, int64_t count) {
        // Replaces the count instead of adding to it; an open dialog's upgrade button reacts
        // without a further call.
        for (auto* s : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*s, key, count);
    }
    std::vector<bool> upgrades;
    int speedUps = 0;
    std::vector<int32_t> shows;
};

TEST_F(BuildingUpgradeDialogTest, TheUpgradePaysWhatIsHeldOrFillsTheShortfallFirst) {
    BuildingUpgradeDialog* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(shows, std::vector<int32_t>{kHome});
    // One line for each resource of the cost, 201 and 301.
    EXPECT_EQ(d->buildingNormalInfo->Lines(), 2u);
    EXPECT_FALSE(d->buildingNormalInfo->Line(0)->findGo->ActiveSelf());  // held in full
    // 300 s are exactly 5 minutes, and the empty seconds part is left out.
    EXPECT_EQ(d->buildingNormalInfo->buildingTimeText->text, "5m");
    // The button's look follows the building's state.
    EXPECT_EQ(d->buildingUpgradeBtn->State(), UpgradeBtnState::CanUpgrade);
    EXPECT_TRUE(d->buildingUpgradeBtn->upMark->ActiveSelf());
    ASSERT_TRUE(TapButton(d->GetGameObject(), "UpgradeBtn"));
    EXPECT_EQ(upgrades, std::vector<bool>{false});
    EXPECT_FALSE(DialogUtil::IsDialogShowing<QuickFillUpDialog>());

    SetHeld(201, 50);  // short by 30
    EXPECT_EQ(d->buildingUpgradeBtn->State(), UpgradeBtnState::WillUpgrade) << "redrawn on the stock's change";
    EXPECT_FALSE(d->buildingUpgradeBtn->upMark->ActiveSelf());
    // The button has already followed the stock; the cost lines are read after a fresh Init.
    d->Init();
    EXPECT_TRUE(d->buildingNormalInfo->Line(0)->findGo->ActiveSelf());
    ASSERT_TRUE(TapButton(d->GetGameObject(), "UpgradeBtn"));
    // The cast gives null both when no dialog is on top and when a different one is, so the assert
    // below covers both.
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 30);
    // Still the one entry from the first tap: with a shortfall, OnUpgrade waits until the fill-up
    // is confirmed.
    EXPECT_EQ(upgrades.size(), 1u);
    fill->dialogContext->OnConfirm();
    EXPECT_EQ(upgrades, (std::vector<bool>{false, true}));

    // A resource paid in full is left out of the lines and of the test.
    DialogUtil::CloseAll();
    EXPECT_EQ(shows.back(), -kHome);
    // The cost of 201 is 80 and 80 are now invested, so nothing of it remains to be paid and the
    // held amount stops mattering. Only the line for 301 is left.
    View<BuildingMainHome>(kHome)->Data.basic->levelStage->investedResMap.SetItem(201, 80);
    d = Open();
    EXPECT_EQ(d->buildingNormalInfo->Lines(), 1u);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "UpgradeBtn"));
    // 301 is held in full, so the tap upgrades directly, with no fill-up in between.
    EXPECT_EQ(upgrades.back(), false);
}

TEST_F(BuildingUpgradeDialogTest, BuildTimesAndTheRunningUpgradesBar) {
    BuildingUpgradeDialog* d = Open();
    ASSERT_NE(d, nullptr);
    struct Case {
        int64_t seconds;
        const char* text;
    } times[] = {{90060, "1d 1h"}, {3600, "1h"}, {59, "59s"}};
    // At most two units appear and empty ones are dropped: 90060 s is 86400 + 3600 + 60, shown as
    // "1d 1h" without its last minute.
    for (const auto& c : times) {
        d->buildingNormalInfo->Show({}, {}, c.seconds);
        EXPECT_EQ(d->buildingNormalInfo->buildingTimeText->text, c.text);
    }
    // A zero time hides the whole time block instead of printing a zero.
    d->buildingNormalInfo->Show({}, {}, 0);
    EXPECT_FALSE(d->buildingNormalInfo->buildingTimeRoot->ActiveSelf());

    EXPECT_FALSE(d->buildingSliderInfo->GetGameObject()->ActiveSelf());
    int speedUps = 0;
    // This local counter hides the fixture's member of the same name. The callback is swapped on
    // the live context, and the tap further down reaches the new one, so the dialog looks it up
    // when tapped.
    d->dialogContext->OnSpeedUp = [&speedUps] { ++speedUps; };
    EXPECT_FALSE(TapButton(d->GetGameObject(), "SliderInfo/SpeedUpPrice")) << "no upgrade runs";
    auto& stage = *View<BuildingMainHome>(kHome)->Data.basic->levelStage;
    // SetValue raises the change event that redraws the dialog; no Init or refresh is needed here.
    stage.endTime.SetValue(TimeKit::GetServerTime() + 100);  // 200 of 300 s done: the dialog follows
    EXPECT_TRUE(d->buildingSliderInfo->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(d->buildingUpgradeBtn->GetGameObject()->ActiveSelf());
    EXPECT_EQ(d->buildingSliderInfo->elapsed, 200);
    EXPECT_NEAR(d->buildingSliderInfo->fill, 2.0f / 3.0f, 1e-4);
    // The text counts down what is left, 100 s = 60 + 40, while elapsed and fill measure what is
    // done, 200 / 300.
    EXPECT_EQ(d->buildingSliderInfo->timeText->text, "1m 40s");
    // The button and the bar replace each other, so a running upgrade can't be started again from
    // here.
    EXPECT_FALSE(TapButton(d->GetGameObject(), "UpgradeBtn"));
    ASSERT_TRUE(TapButton(d->GetGameObject(), "SliderInfo/SpeedUpPrice"));
    EXPECT_EQ(speedUps, 1);
}

TEST_F(BuildingUpgradeDialogTest, TheMissingResourceToastClosesByItsBackButtonOrMask) {
    HomelandDialogs::RegisterTemplates();
    for (const bool byMask : {false, true}) {
        SCOPED_TRACE(byMask ? "mask" : "back");
        int closed = 0;
        auto ctx = std::make_shared<NotEnoughResTipsContext>();
        ctx->ResourceType = 2;
        // Captures the loop's counter by reference, so the toast has to be closed before the pass
        // ends.
        ctx->onCloseAction = [&] { ++closed; };
        auto* d = DialogUtil::ShowDialog<NotEnoughResTipsDialog>(ctx, DialogShowOption::kToast);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->dialogContext, ctx);
        ASSERT_TRUE(d->tile && d->tips && d->icon && d->bgMask);
        if (byMask) d->OnMaskClick();
        else d->BackClick();
        // Either way of closing runs the callback exactly once.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(DialogUtil::IsDialogShowing<NotEnoughResTipsDialog>());
    }
}

// A refresh of the dialog's element redraws it; another element's refresh and one after closing do not.
TEST_F(BuildingUpgradeDialogTest, AnElementRefreshRedrawsTheOpenDialog) {
    BuildingUpgradeDialog* d = Open();
    ASSERT_NE(d, nullptr);
    EventBus* bus = EventBusObj::Instance()->MyEventBus.Get()->Bus();
    ASSERT_EQ(d->buildingNormalInfo->Lines(), 2u);
    std::shared_ptr<homeland_model::ElementData> home;
    ASSERT_TRUE(ElementDataExtensions::TryGetElementData(kHome, home));
    // Set without an event, so the published refresh is the only thing that can cause the redraw.
    home->levelStage->lv.SetValueWithoutEvent(2);  // the last level asks for nothing
    bus->Publish(ElementRefreshEvent{kWorkshop});
    // The two lines are still those of level 1: the workshop's id doesn't match the dialog's
    // element.
    EXPECT_EQ(d->buildingNormalInfo->Lines(), 2u);
    bus->Publish(ElementRefreshEvent{kHome});
    EXPECT_EQ(d->buildingNormalInfo->Lines(), 0u);
    home->levelStage->lv.SetValueWithoutEvent(1);
    d->Close();
    // Gives the close a frame to run its course before the last publish.
    Frames(1);
    bus->Publish(ElementRefreshEvent{kHome});  // nobody listens any more
}

TEST_F(BuildingUpgradeDialogTest, TappingAShortCostLineOrAnUnmetConditionLeadsToTheSource) {
    // Set before opening, so the first draw already finds 201 short by 30 and shows the line's
    // find mark.
    SetHeld(201, 50);
    BuildingUpgradeDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ResItem* line = d->buildingNormalInfo->Line(0);
    ASSERT_TRUE(line->findGo->ActiveSelf());
    // The list is shared by everything that shows tips; clearing it leaves just the one this tap
    // causes.
    TipManager::Shown.clear();
    // An empty path taps the line's own object, not a child of it.
    ASSERT_TRUE(TapButton(line->GetGameObject(), "")) << "the cost line takes the tap";
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{engine::Localization::Get(SourceGuide::kNotFoundTip)})
        << "nothing in this home yields 201";
    EXPECT_TRUE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());

    // The home's next level needs nothing more: an unmet "ele_lv" on it leads to its upgrade dialog,
    // opened anew over closed dialogs. The panel first showed no conditions: their list shows again.
    auto condition = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
    condition->Key = "ele_lv";
    condition->Expr = ">=";
    condition->Value = 2;
    condition->CheckId = kHome;
    // The home is at level 1, so 1 >= 2 fails and the row offers its find mark.
    d->buildingNormalInfo->Show({}, {condition}, 0);
    ASSERT_EQ(d->buildingNormalInfo->Conditions(), 1u);
    EXPECT_TRUE(d->buildingNormalInfo->conditionContent->ActiveSelf());
    ConditionItem* row = d->buildingNormalInfo->Condition(0);
    ASSERT_TRUE(row->findGo->ActiveSelf());
    shows.clear();
    ASSERT_TRUE(TapButton(row->GetGameObject(), ""));
    // The close comes before the new opening. From here on d refers to the closed dialog, so the
    // last check asks DialogUtil instead.
    EXPECT_EQ(shows, (std::vector<int32_t>{-kHome, kHome}));
    EXPECT_TRUE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());
}

}  // namespace
}  // namespace homeland_views_test
