// The "+N" prosperity tip: a tip per rise on the open home screen, rises under a covering dialog
// gathered into one tip when the tip is asked for, silent growth while the function is locked.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ResGetTipEvent.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConditionService.h"
#include "game/app/GameData.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/prosperity/ProsperityIncrease.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Changes the player's total prosperity and collects the tip events that the component publishes
// on the bus. The component keeps the last value it has dealt with, and a tip carries the rise
// since then. Whether a rise is shown at once, held back or swallowed depends on the home screen's
// canvas, the dialogs above it and the module's unlock state, which the fixture builds from global
// services. No test ticks the player, so every expected tip has to arrive within the call that
// causes it.
class ProsperityIncreaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        // These three are global pointers that the fixture replaces; TearDown restores them so
        // that other tests find what they had.
        savedCfg = ModuleUnlock::ModuleGuideConfig;
        savedGuide = ModuleUnlock::GuideData;
        savedCanvas = HomelandContext::Canvas;
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        bus->Subscribe<ResGetTipEvent>(EventHandler<ResGetTipEvent>([this](const ResGetTipEvent& e) { tips.push_back(e); }));
        // Dialog state from earlier tests is dropped before a new pipeline starts, since an open
        // dialog would count as covering the home screen.
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // A plain dialog is enough here: the tests only need something lying over the home screen.
        engine::Template::Register("Dialog/CoverDialog", [](engine::GameObject& root) { root.AddComponent<DialogBase>(); });
        canvas = engine::GameObject::Create("Canvas")->AddComponent<CoreGameCanvas>();
        HomelandContext::Canvas = canvas;
        // The total must be 40 before the component is created, as it takes the current value for
        // its starting point and raises no tip for it.
        Total(40);
        tip = engine::GameObject::Create("Tip")->AddComponent<ProsperityIncrease>();
    }
    void TearDown() override {
        DialogUtil::Destroy();
        HomelandContext::Canvas = savedCanvas;
        ModuleUnlock::ModuleGuideConfig = savedCfg;
        ModuleUnlock::GuideData = savedGuide;
        frames.reset();
        GameData::Reset();
    }
    void Total(int32_t v) { GameData::User().prosperityData->totalProsperity.SetValue(v); }
    void Lock(bool locked) {
        ModuleUnlock::ModuleGuideConfig = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        auto cfg = std::make_shared<::Core::Model::ModuleGuide::ModuleConfig>();
        cfg->moduleId = static_cast<int32_t>(ModuleType::Prosperity);
        // A condition the player does not meet, asking for one of item 9999 when the game data has
        // just been reset. It stays in place for Lock(false) too, so unlocking comes from the
        // status alone.
        auto never = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
        never->Key = "itemExist";
        never->CheckId = 9999;
        never->Value = 1;
        cfg->unlockCondition = ConditionService::ConditionList{never};
        ModuleUnlock::ModuleGuideConfig->moduleUnlockCfg.Set(cfg->moduleId, cfg);
        ModuleUnlock::GuideData = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
        // Status 0 leaves the module locked, and 1 makes it count as unlocked in spite of the
        // unmet condition.
        ModuleUnlock::GuideData->moduleStatus.SetItem(cfg->moduleId, locked ? 0 : 1);
    }
    std::unique_ptr<engine::Player> frames;
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideCfgBundle> savedCfg;
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> savedGuide;
    ::IHomelandCanvas* savedCanvas = nullptr;
    EngineEventBus* bus = nullptr;
    CoreGameCanvas* canvas = nullptr;
    ProsperityIncrease* tip = nullptr;
    std::vector<ResGetTipEvent> tips;
};

TEST_F(ProsperityIncreaseTest, EachRiseOnTheOpenHomeScreenRaisesItsTip) {
    EXPECT_EQ(tip->lastValue, 40);
    Total(45);
    Total(52);
    ASSERT_EQ(tips.size(), 2u);
    // Each tip counts from the one before: 45 - 40 = 5, then 52 - 45 = 7, while Amount carries the
    // new total.
    EXPECT_EQ(tips[0].Added, 5);
    EXPECT_EQ(tips[1].Added, 7);
    EXPECT_EQ(tips[1].Amount, 52);
    EXPECT_FLOAT_EQ(tips[1].Scale, 1.6f);
}

TEST_F(ProsperityIncreaseTest, RisesUnderADialogComeAsOneTipWhenAskedFor) {
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "CoverDialog");
    Total(45);
    Total(52);
    EXPECT_TRUE(tips.empty());
    DialogUtil::GetTopMostDialog()->Close();
    // The waiting rises are asked for by this event after the dialog has closed. A single tip of
    // 52 - 40 = 12 must come out, not a 5 and a 7.
    bus->Publish(EventShowProsperityTip{});
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].Added, 12);
    bus->Publish(EventShowProsperityTip{});  // nothing new
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(ProsperityIncreaseTest, GrowthWhileLockedIsSilentAndNotCountedLater) {
    Lock(true);
    Total(60);
    EXPECT_TRUE(tips.empty());
    // The last value follows the total even without a tip. After unlocking, 63 therefore gives 63
    // - 60 = 3 and not 63 - 40 = 23.
    EXPECT_EQ(tip->lastValue, 60);
    Lock(false);
    Total(63);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].Added, 3);
}

TEST_F(ProsperityIncreaseTest, AGoneTipListensNoMore) {
    // Destroyed at once, then both ways to a tip are tried, a rise of the total and the event. A
    // listener left on either would still react.
    engine::DestroyImmediate(tip->GetGameObject());
    Total(80);
    bus->Publish(EventShowProsperityTip{});
    EXPECT_TRUE(tips.empty());
}

}  // namespace
