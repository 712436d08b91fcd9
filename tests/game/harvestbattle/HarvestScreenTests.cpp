// The battle screen's items on a running battle: rank rows (rank, medal, slot, percent) and the
// prop items' fill on the battle's clock and the buff's duration.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/activities/ActivityEvents.h"

namespace {

using engine::GameObject;

// Two clocks run side by side here: core->Tick moves the battle, player_->Tick moves the engine's
// components and their animations. Both go forward just when a test says so, which makes counts,
// fills and positions exact.
class HarvestScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the Player is built on a clock of its own, and put back in TearDown once
        // that Player is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ActivityEvents::SetBus(&bus);
        HarvestCoreMgr::ShowSettlement = [](const HarvestSettlementData&) {};
        core = std::make_unique<HarvestCoreMgr>(5);
        ASSERT_TRUE(core->StartBattle(3));
        // The speeds are zeroed before the countdown runs out, so that nobody drives off when the
        // battle opens and the plant counts stay what a test makes them.
        for (auto& [id, e] : core->BattleData().Participants())
            e->GetComponent<AttributeComponent>()->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64{});
        for (int i = 0; i < 3; ++i) core->Tick(1.0f);
    }
    void TearDown() override {
        // The battle goes first, while the event bus it was started with is still set.
        core.reset();
        HarvestCoreMgr::ShowSettlement = nullptr;
        ActivityEvents::SetBus(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    RankItemView* Row(int32_t uid) {
        auto* root = GameObject::Create("rankItem");
        auto* row = root->AddComponent<RankItemView>();
        row->rankItem = root->AddComponent<engine::ui::RectTransform>();
        row->rankText = GameObject::Create("rank", root->GetTransform())->AddComponent<engine::ui::Text>();
        row->percentText = GameObject::Create("percent", root->GetTransform())->AddComponent<engine::ui::Text>();
        row->rankImg = GameObject::Create("medal", root->GetTransform())->AddComponent<engine::ui::Image>();
        row->rankItemBg_Player = engine::Ref<GameObject>(GameObject::Create("bg", root->GetTransform()));
        // Init comes after the texts, the image and the background are in place, since the tests
        // read the background's state straight after it.
        row->Init(uid, uid);
        return row;
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    EventBus bus;
    std::unique_ptr<HarvestCoreMgr> core;
};

TEST_F(HarvestScreen, RowsFollowTheirRankWithMedalsAndOneDecimal) {
    auto& data = core->BattleData();
    // Adding the difference makes the total exactly 10000 whatever the map began with, so 1234
    // plants are 12.34 % and show as 12.3%.
    data.AddTotalPlants(10000 - data.TotalPlants());
    HarvestBattleQueries::GetEntity(&data, 1)->AddPlants(2101, 1234);  // 12.34 %: first
    // Harvesters 2 and 3 get 1800 and 1700 plants, both more than 1234, which puts the player
    // third and gives it the medal Ranking_3.
    for (int32_t id : {2, 3}) HarvestBattleQueries::GetEntity(&data, id)->AddPlants(2101, 2000 - id * 100);
    auto* player = Row(1);
    auto* third = Row(4);  // 0 plants, ties broken by id: rank 4
    EXPECT_TRUE(player->rankItemBg_Player->ActiveSelf());
    EXPECT_FALSE(third->rankItemBg_Player->ActiveSelf());
    player->Update();
    third->Update();
    EXPECT_EQ(player->percentText->text, "12.3%");
    EXPECT_EQ(player->rankText->text, "3");
    EXPECT_TRUE(player->rankImg->GetGameObject()->ActiveSelf());
    EXPECT_EQ(player->rankImg->sprite->name, "Ranking_3");
    EXPECT_FALSE(third->rankImg->GetGameObject()->ActiveSelf());
    // 30 ticks of 1/50 s give the rows 0.6 s to reach their places; the player's row ends 50 units
    // left of the other one.
    for (int i = 0; i < 30; ++i) player_->Tick(1.0f / 50);
    EXPECT_NEAR(player->rankItem->anchoredPosition.x, 594, 0.01);
    EXPECT_NEAR(player->rankItem->anchoredPosition.y, -141, 0.01);
    EXPECT_NEAR(third->rankItem->anchoredPosition.x, 644, 0.01);
}

TEST_F(HarvestScreen, ARowShowsAShareBeyondTheWholeField) {
    auto& data = core->BattleData();
    // 1250 cut plants on a field of 1000 give 125.0%: the share is not capped at 100.
    data.AddTotalPlants(1000 - data.TotalPlants());
    HarvestBattleQueries::GetEntity(&data, 2)->AddPlants(2101, 1250);  // regrown cells cut again
    auto* row = Row(2);
    row->Update();
    EXPECT_EQ(row->percentText->text, "125.0%");
    EXPECT_EQ(row->rankText->text, "1");
}

TEST_F(HarvestScreen, PropItemsFillOnTheBuffsDuration) {
    auto* root = GameObject::Create("PropItem");
    auto* item = root->AddComponent<HarvestPropItem>();
    ASSERT_TRUE(item->Init(602));  // 5 s
    // 100 ticks of 0.02 s use up 2 of the 5 seconds, which leaves 3 / 5 = 0.6 of the fill.
    for (int i = 0; i < 100; ++i) core->Tick(0.02f);
    item->UpdateFill();
    EXPECT_NEAR(item->sliderFill, 0.6f, 0.01f);
    item->Restart();  // a second of the type
    EXPECT_FLOAT_EQ(item->sliderFill, 1.0f);
    const struct {
        int32_t type;
        const char* icon;  // none: no item
    } icons[] = {{602, "Icon_Accelerate"}, {701, "Icon_Cutting_Disc"}, {1004, "Icon_Shield"},
                 {601, nullptr},           {1003, nullptr},            {999, nullptr}};
    for (const auto& c : icons) {
        auto* other = root->AddComponent<HarvestPropItem>();
        EXPECT_EQ(other->Init(c.type), c.icon != nullptr) << c.type;
        EXPECT_STREQ(other->icon ? other->icon : "", c.icon ? c.icon : "") << c.type;
    }
    // With no duration there is nothing to divide the remaining time by; the fill must come out as
    // a plain 0.
    item->duration = 0;  // a buff row without a duration
    item->Restart();
    item->UpdateFill();
    EXPECT_FLOAT_EQ(item->sliderFill, 0.0f);
}

}  // namespace
