// The reward sequences: boxes open one after another, then animals, then the resources fly; a
// batch of boxes ends in one summary list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameData.h"
#include "game/items/RewardAnimator.h"
#include "engine/ui/Button.h"
#include "game/items/ui/TreasureRewardDialog.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/items/ui/RewardListDisplay.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using Items = std::vector<public_::Item>;

// A key is the id times 100 plus the type: id 1 of type 1 is 101, id 7 of type 2 is 702.
public_::Item Coins(int64_t n) { return ItemKeys::MakeProtoItem(101, n); }
public_::Item Wood(int64_t n) { return ItemKeys::MakeProtoItem(702, n); }
public_::Item Box(int32_t key) { return ItemKeys::MakeProtoItem(key, 1); }
response::AnimalInfo Animal(int32_t id) {
    response::AnimalInfo a;
    a.set_id(id);
    return a;
}

// Runs the reward sequences against real dialogs, a small box table held in memory and a clock
// that moves only through Seconds. Clock, config loader, game data and dialog stack are global
// state, so what SetUp replaces, TearDown has to put back, or later tests would run with it.
class RewardPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock has to be read before the player with its manual clock is created; afterwards
        // the earlier one could no longer be restored.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        // A table cached by an earlier test would otherwise be used in place of the one below.
        ConfigLoader::ClearCache();
        previousLoader_ = ConfigLoader::AssetFileLoader;
        // Box 105 holds 10 coins and 2 wood, box 205 one coin; 305 is not configured.
        const std::string table = R"({"fixBoxes": [{"id": 105, "rewards": [{"id": 1, "type": 1, "count": 10},
            {"id": 7, "type": 2, "count": 2}], "assetsModel": 1}, {"id": 205, "rewards": [{"id": 1, "type": 1,
            "count": 1}], "assetsModel": 2}]})";
        // The table is captured by value because the loader is called long after this local string
        // is gone. Other config names get nullopt, as if their files did not exist.
        ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name.find("box_config") == std::string::npos) return std::nullopt;
            return std::vector<uint8_t>(table.begin(), table.end());
        };
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        engine::Template::Register("Dialog/DrawCardResultDialog", [](engine::GameObject& r) { r.AddComponent<DrawCardResultDialog>(); });
        // The resource flight runs on this component, and the tests read its FlyingIcons to tell
        // whether the flight has started.
        animatorGo_ = engine::GameObject::Create("RewardAnimator");
        animator = animatorGo_->AddComponent<RewardAnimator>();
    }
    void TearDown() override {
        DialogUtil::Destroy();
        engine::DestroyImmediate(animatorGo_);
        ConfigLoader::AssetFileLoader = previousLoader_;
        // Cleared again so that the boxes of this table do not stay cached for the next test.
        ConfigLoader::ClearCache();
        GameData::Reset();
        player_.reset();
        engine::Time::SetClock(saved_);
    }

    template <class T>
    static T* Top() {
        // The result is null both when no dialog is open and when the top one has another type, so
        // a test can also use it to show that a certain dialog is not there.
        return dynamic_cast<T*>(DialogUtil::GetTopMostDialog());
    }
    static size_t Open() { return DialogUtil::Stack().size(); }
    // Plays the open treasure dialog through (the box lands, a tap opens it, its contents arrive,
    // a second tap closes it) and answers the box it showed.
    int32_t CloseTreasure() {
        auto* dialog = Top<TreasureRewardDialog>();
        // A 0 matches no box key, so a missing dialog fails the caller's comparison instead of
        // crashing here.
        if (!dialog) return 0;
        // Read first, because the dialog is closed by the time the key is returned.
        const int32_t box = dialog->dialogContext->BoxId;
        Seconds(1.1f);
        dialog->tapButton->onClick.Invoke();
        if (dialog->box && dialog->box->animEvent) dialog->box->animEvent->OnAnimBoxOpen();
        Seconds(2.6f);
        dialog->tapButton->onClick.Invoke();
        Seconds(1.0f);
        return box;
    }
    void Seconds(float s) {
        // Ticks of 50 ms with the count rounded: 1.1 s gives 22 ticks.
        for (int i = 0; i < static_cast<int>(s / 0.05f + 0.5f); ++i) player_->Tick(0.05f);
    }

    RewardAnimator* animator = nullptr;

private:
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    decltype(ConfigLoader::AssetFileLoader) previousLoader_;
    engine::GameObject* animatorGo_ = nullptr;
};

TEST_F(RewardPresenterTest, WithoutBoxesOrAnimalsOnlyResourcesFly) {
    // 5 coins make two icons; wood is not a resource and never flies.
    auto shown = RewardPresenter::ShowRewardBox({Coins(5), Wood(100)}, RewardPresenter::Animals{});
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(Open(), 0u);
    EXPECT_EQ(animator->FlyingIcons(), 2);

    // The second parameter can also be a completion action, so the empty animal list is written
    // with its type. The count stays at the 2 icons of the first call, so an empty reward adds
    // none.
    auto nothing = RewardPresenter::ShowRewardBox({}, RewardPresenter::Animals{});
    EXPECT_TRUE(nothing.IsCompletedSuccessfully());
    EXPECT_EQ(animator->FlyingIcons(), 2);
}

// The coins stand between the two boxes, yet they fly last: the kind of reward sets the order of
// the steps, and the position counts only within a kind. Just one dialog is open at a time.
TEST_F(RewardPresenterTest, BoxesThenAnimalsEachAfterTheLastClosedThenTheFly) {
    auto shown = RewardPresenter::ShowRewardBox({Box(105), Coins(5), Box(205)}, {Animal(9), Animal(4)}, "Won");
    ASSERT_NE(Top<TreasureRewardDialog>(), nullptr);
    EXPECT_EQ(Open(), 1u);
    EXPECT_EQ(Top<TreasureRewardDialog>()->dialogContext->Title, "Won");
    // The dialog is given the box itself as its single reward, not the 10 coins and 2 wood inside
    // it.
    ASSERT_EQ(Top<TreasureRewardDialog>()->dialogContext->Rewards.size(), 1u);
    EXPECT_EQ(ItemKeys::KeyOf(Top<TreasureRewardDialog>()->dialogContext->Rewards[0]), 105);
    EXPECT_EQ(CloseTreasure(), 105);
    EXPECT_EQ(CloseTreasure(), 205);
    for (int32_t id : {9, 4}) {
        auto* result = Top<DrawCardResultDialog>();
        ASSERT_NE(result, nullptr) << id;
        EXPECT_EQ(Open(), 1u);
        EXPECT_FALSE(result->dialogContext->WithWrapping);
        ASSERT_EQ(result->animals.size(), 1u);
        EXPECT_EQ(result->animals[0].id(), id);
        EXPECT_EQ(animator->FlyingIcons(), 0);
        EXPECT_FALSE(shown.IsCompleted());
        // The next animal, or after the last one the flight, follows directly from this close; no
        // tick lies in between.
        result->Close();
    }
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(Open(), 0u);
    EXPECT_EQ(animator->FlyingIcons(), 2);
}

TEST_F(RewardPresenterTest, ABoxWithoutConfigurationIsSkippedWithAWarning) {
    // Must exist before the call, since the warning is logged while it runs.
    engine::LogCapture log;
    auto shown = RewardPresenter::ShowRewardBox({Box(305), Coins(5)}, RewardPresenter::Animals{});
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "305"));
    EXPECT_EQ(animator->FlyingIcons(), 2);
}

TEST_F(RewardPresenterTest, TheCompletionActionRunsAfterTheFlyStarted) {
    // The -1 tells an action that has not run from one that ran before any icon was flying, which
    // would store 0.
    int flyingAtCompletion = -1;
    auto shown = RewardPresenter::ShowRewardBox({Box(105), Coins(5)}, [&] { flyingAtCompletion = animator->FlyingIcons(); });
    EXPECT_EQ(flyingAtCompletion, -1);
    CloseTreasure();
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(flyingAtCompletion, 2);
}

TEST_F(RewardPresenterTest, ShowBoxRewardsOpensALoneBoxWithoutTheSummary) {
    RewardPresenter::ShowBoxRewards({Box(105)});
    ASSERT_NE(Top<TreasureRewardDialog>(), nullptr);
    EXPECT_TRUE(Top<TreasureRewardDialog>()->dialogContext->Title.empty());
    CloseTreasure();
    EXPECT_EQ(Open(), 0u);

    // A list without a box skips the treasure dialog and goes straight to the summary.
    RewardPresenter::ShowBoxRewards({Coins(5)});
    auto* summary = Top<RewardListDisplayDialog>();
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->dialogContext->Items.size(), 1u);
    EXPECT_EQ(summary->dialogContext->Items[0].count(), 5);
}

TEST_F(RewardPresenterTest, TheSummaryFollowsEveryBoxWithContentsMergedIn64Bits) {
    auto none = RewardPresenter::BoxOpenSummary({});
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(Open(), 0u);

    constexpr int64_t kHuge = int64_t{1} << 40;
    // The merged lines keep the order in which a key first appears. Box 105 brings 101 and 702,
    // box 305 cannot be opened and stays as an item, and box 205 adds to 101. The coins come to 10
    // + 2^40 + 2^40 + 1, far beyond 32 bits.
    auto summary = RewardPresenter::BoxOpenSummary({Box(105), Coins(kHuge), Box(305), Coins(kHuge), Box(205)});
    EXPECT_EQ(CloseTreasure(), 105);
    EXPECT_EQ(Top<RewardListDisplayDialog>(), nullptr);
    EXPECT_EQ(CloseTreasure(), 205);  // 305 has no box to show
    // The task ends when the list opens, not when the player dismisses it: the list is still on
    // top below.
    EXPECT_TRUE(summary.IsCompletedSuccessfully());
    auto* list = Top<RewardListDisplayDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dialogContext->Title, engine::Localization::Get("ui_party_game_general_settle_title_reward"));
    const Items& items = list->dialogContext->Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(ItemKeys::KeyOf(items[0]), 101);
    EXPECT_EQ(items[0].count(), 10 + 2 * kHuge + 1);
    EXPECT_EQ(ItemKeys::KeyOf(items[1]), 702);
    EXPECT_EQ(items[1].count(), 2);
    EXPECT_EQ(ItemKeys::KeyOf(items[2]), 305);  // the unopened box is one line
    EXPECT_EQ(items[2].count(), 1);
}

}  // namespace
