// One battle's comparison and the result's reward strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/AudioController.h"
#include "game/items/ui/ResStars.h"
#include "game/arena/ArenaViewFixture.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/arena/ui/ArenaBattleInfoDialog.h"
#include "game/arena/ui/ArenaCompleteDialog.h"
#include "game/arena/ui/ArenaEndRewardPanel.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "tests/ui/TapButton.h"

namespace {

// Makes one side of a reply. The total is set apart from the animals' scores and need not be their
// sum, so a test can vary the rows while the totals stay at 1. Animal ids count up from 1, while
// model and stars are the same for each; an empty list gives a side without animals.
response::BattleInfo Side(int32_t total, std::vector<int32_t> scores) {
    response::BattleInfo side;
    side.set_totalscore(total);
    side.set_name("side");
    for (size_t i = 0; i < scores.size(); ++i) {
        auto* a = side.add_animal();
        a->set_animalid(int32_t(i) + 1);
        a->set_score(scores[i]);
        a->set_modelid(10502);
        a->set_star(2);
    }
    return side;
}

class ArenaBattleInfoTest : public ArenaViewFixture {
protected:
    // The list of played sounds belongs to a singleton and outlives a test. It is emptied here so
    // that the reward test counts its own sounds only.
    void SetUp() override {
        ArenaViewFixture::SetUp();
        engine::Template::Register(ArenaBattleInfoDialog::kTemplate, ArenaBattleInfoDialog::Build);
        engine::Template::Register("Dialog/ArenaCompleteDialog", ArenaCompleteDialog::Build);
        AudioController::Instance().played.clear();
    }
    // Both sides are copied into a new context, so the caller may pass temporaries. The dialog is
    // opened the way the result opens it, as a toast.
    ArenaBattleInfoDialog* Open(const response::BattleInfo& own, const response::BattleInfo& other) {
        auto context = std::make_shared<ArenaBattleInfoContext>();
        *context->Result.mutable_self() = own;
        *context->Result.mutable_other() = other;
        return DialogUtil::ShowDialog<ArenaBattleInfoDialog>(context, DialogShowOption::kToast);
    }
    // Reads the sliders back in row order, so a whole side can be compared with one list of
    // expected values.
    static std::vector<float> Bars(ArenaBattleInfoDialog* d, bool own) {
        std::vector<float> bars;
        for (auto* row : d->Rows(own)) bars.push_back(row->SliderValue());
        return bars;
    }
};

TEST_F(ArenaBattleInfoTest, TheTotalsBar) {
    struct Case {
        int32_t own, other;
        float bar;
    };
    // The bar is the own share of both totals: 30 / (30 + 10) = 0.75. With 0 to 0 there is no
    // quotient and the bar stands in the middle. With 0 to 40 it is held at 0.01 and not 0, while
    // 40 to 0 does reach the full 1.
    for (const Case& c : std::vector<Case>{{0, 0, 0.5f}, {0, 40, 0.01f}, {30, 10, 0.75f}, {40, 0, 1.f}}) {
        auto* dialog = Open(Side(c.own, {}), Side(c.other, {}));
        ASSERT_TRUE(dialog);
        EXPECT_FLOAT_EQ(dialog->ScoreBar(), c.bar) << c.own << "/" << c.other;
        // The dialog's own answer and the value that reached the slider component are checked
        // apart, since one could be right without the other.
        EXPECT_FLOAT_EQ(dialog->scoreSlider->value(), c.bar) << c.own << "/" << c.other;
        EXPECT_EQ(dialog->selfInfo.scoreText(), std::to_string(c.own));
        dialog->Close();
    }
}

TEST_F(ArenaBattleInfoTest, PeersNamesAreShownWithTheirMarkupEscaped) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{"Plain", "Plain"},
                                           {"<color=red>Boss</color>", "&lt;color=red&gt;Boss&lt;/color&gt;"},
                                           {"A&B", "A&amp;B"}}) {
        auto other = Side(1, {});
        other.set_name(c.name);
        auto* dialog = Open(Side(1, {}), other);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->OtherInfo.userName, c.shown);
        dialog->Close();
        // The same name also arrives in a MatchPlayer message and takes another way to the screen,
        // through SetPlayer. Both ways have to escape it, or markup in a peer's name would be
        // drawn as rich text.
        response::MatchPlayer player;
        player.set_name(c.name);
        ArenaPlayerScoreInfo info;
        info.SetPlayer(player);
        EXPECT_EQ(info.userName, c.shown) << "the battle screen's top bar";
    }
}

TEST_F(ArenaBattleInfoTest, AnimalRowsAreScaledByTheOwnBestAndClamped) {
    struct Case {
        const char* name;
        std::vector<int32_t> own, other;
        std::vector<float> ownBars, otherBars;
    };
    // Both sides are divided by the best own score and held within 0 and 1. With an own best of
    // 40, 10 gives 0.25 and 5 gives 0.125, while the opponent's 80 would give 2 and stays at 1. An
    // own best of 0, or no own animals, leaves the opponent's bars empty too.
    const std::vector<Case> cases = {
        {"own best 40", {10, 40, 20}, {80, 5}, {0.25f, 1.f, 0.5f}, {1.f, 0.125f}},
        {"own best 0: no quotient, all bars empty", {0, 0}, {30}, {0.f, 0.f}, {0.f}},
        {"no own animals", {}, {30, 10}, {}, {0.f, 0.f}},
        {"negative scores stay at 0", {-5, 20}, {-10}, {0.f, 1.f}, {0.f}},
    };
    for (const auto& c : cases) {
        auto* dialog = Open(Side(1, c.own), Side(1, c.other));
        EXPECT_EQ(Bars(dialog, true), c.ownBars) << c.name;
        EXPECT_EQ(Bars(dialog, false), c.otherBars) << c.name;
        dialog->Close();
    }
}

TEST_F(ArenaBattleInfoTest, ARowShowsTheAnimalsIconStarsScoreAndItsSidesBar) {
    // The own best is 40, so the opponent's second animal, with 30, must fill 30 / 40 = 0.75 of
    // its bar. The totals of 50 and 20 play no part in the rows.
    auto* dialog = Open(Side(50, {40}), Side(20, {20, 30}));
    auto own = dialog->Rows(true);
    auto other = dialog->Rows(false);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(own[0]->scoreText->text, "40");
    EXPECT_EQ(own[0]->resStars->ShownCount(), 2);
    // The icon is keyed by the animal's model id, not by its animal id, which is 1 here.
    EXPECT_EQ(own[0]->rewardDisplayItem->Key(), 10502);
    EXPECT_EQ(own[0]->rewardDisplayItem->Item().count(), 1);
    EXPECT_FLOAT_EQ(other[1]->SliderValue(), 0.75f);

    for (auto* row : {own[0], other[0]}) {
        // The first picture is for the own side and the second for the opponent. They are put in
        // after the dialog was opened, so SetData has to run again before a row can choose between
        // them.
        row->sliderSprite = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        row->sliderSprite[0]->name = "own";
        row->sliderSprite[1]->name = "other";
    }
    own[0]->SetData(Side(0, {40}).animal(0), 40, true);
    // The 40 is the score that fills the bar. The side is a temporary that lives to the end of
    // this statement, long enough for the call but not for a reference kept from it.
    other[0]->SetData(Side(0, {20}).animal(0), 40, false);
    EXPECT_EQ(own[0]->sliderImage->sprite->name, "own");
    EXPECT_EQ(other[0]->sliderImage->sprite->name, "other");
    other[0]->sliderSprite.resize(1);  // a short list: its last picture
    other[0]->SetData(Side(0, {20}).animal(0), 40, false);
    EXPECT_EQ(other[0]->sliderImage->sprite->name, "own");
}

TEST_F(ArenaBattleInfoTest, TheResultOpensTheDetailsOfItsReplyAsAToast) {
    auto context = std::make_shared<ArenaCompleteContext>();
    context->Result.set_winstate(1);
    *context->Result.mutable_self() = Side(30, {30});
    *context->Result.mutable_other() = Side(10, {10});
    auto* result = DialogUtil::ShowDialog<ArenaCompleteDialog>(context);
    ASSERT_TRUE(result);
    ASSERT_TRUE(TapButton(result->GetGameObject(), "BattleDetail"));
    // The cast gives null when anything but the details is on top, so this checks both that a
    // dialog opened and which one.
    auto* details = dynamic_cast<ArenaBattleInfoDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(details);
    // 30 / (30 + 10): the details show the totals of the result's own reply.
    EXPECT_FLOAT_EQ(details->ScoreBar(), 0.75f);
    EXPECT_TRUE(result->GetGameObject()->ActiveInHierarchy()) << "a toast keeps the result visible";
}

// The start-up's templates make the result and its details (no code of the battle registers them):
// the result's buttons open the details, do nothing (the bubble), and leave the battle.
TEST_F(ArenaBattleInfoTest, TheStartUpsResultDialogTakesTheTaps) {
    // SetUp has registered builders of its own for these dialogs. They are removed first, so that
    // the dialogs below can come only from what Install registers.
    for (const char* name : {ArenaCompleteDialog::kTemplate, ArenaBattleInfoDialog::kTemplate}) engine::UnregisterTemplate(name);
    ActivityDialogTemplates::Install();
    auto context = std::make_shared<ArenaCompleteContext>();
    context->Result.set_winstate(1);
    *context->Result.mutable_self() = Side(30, {30});
    *context->Result.mutable_other() = Side(10, {10});
    auto* result = DialogUtil::ShowDialog<ArenaCompleteDialog>(context, DialogShowOption::kStack);
    ASSERT_TRUE(result);
    engine::GameObject* root = result->GetGameObject();
    ASSERT_TRUE(TapButton(root, "BubblePos"));
    // The tap has to be taken by a button, yet the result stays on top: nothing opened and nothing
    // closed.
    EXPECT_EQ(DialogUtil::Stack().back(), result);
    ASSERT_TRUE(TapButton(root, "BattleDetail"));
    auto* details = dynamic_cast<ArenaBattleInfoDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(details);
    EXPECT_FLOAT_EQ(details->ScoreBar(), 0.75f);
    ASSERT_TRUE(TapButton(details->GetGameObject(), "Close"));
    EXPECT_EQ(DialogUtil::Stack().back(), result);
    engine::LogCapture capture;  // no land scene here: the return fails over frames
    ASSERT_TRUE(TapButton(root, "Close"));
    // The dialog has to be gone right after the tap, before a frame has run and whatever becomes
    // of the return.
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaCompleteDialog>());
    // The error is logged some frames after the tap, so the capture has to stay alive while these
    // seconds run.
    Run(10);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "returning to the land failed"));
}

TEST_F(ArenaBattleInfoTest, AnUnchangedScoreShowsTheBottomOnceTheResultsRewardsHavePopped) {
    auto context = std::make_shared<ArenaCompleteContext>();
    for (int32_t type : {1, 4, 1}) {
        auto* item = context->Result.add_item();
        item->set_type(type);
        item->set_id(7);
        item->set_count(1);
    }
    auto* result = DialogUtil::ShowDialog<ArenaCompleteDialog>(context);
    ASSERT_TRUE(result && result->rewardPanel);
    // The strip starts at kScoreStart and takes 0.5 s of lead plus 0.3 s for each of its two
    // items, 1.1 s in all. This stops 0.9 s into it, with the second item still popping; the next
    // 0.3 s pass its end.
    Run(ArenaCompleteDialog::kScoreStart + 0.5 + 0.3 + 0.1);
    EXPECT_EQ(result->rewardPanel->Items().size(), 2u) << "type 4 stays out of the strip";
    EXPECT_FALSE(result->bottomShown);
    Run(0.3);
    EXPECT_TRUE(result->bottomShown);
    // The reply carries no change of score, so the score and the bubble are left out and the
    // bottom comes straight after the rewards.
    EXPECT_FALSE(result->scoreShown);
    EXPECT_FALSE(result->bubbleShown);
}

TEST_F(ArenaBattleInfoTest, RewardsPopInOneByOneAfterHalfASecond) {
    auto* root = engine::GameObject::Create("Strip");
    auto* panel = root->AddComponent<ArenaEndRewardPanel>();
    ArenaEndRewardPanel::RegisterRewardTemplate();
    // The template can be fetched only after the line above has registered it.
    panel->rewardTemplate = engine::Template::Get(ArenaEndRewardPanel::kRewardTemplate);
    // No rewards still give a sequence, one of length 0 without the half second of lead, so a
    // caller can use the result without a null check.
    EXPECT_EQ(panel->PlayRewards({})->Duration(), 0.f);
    EXPECT_TRUE(panel->Items().empty());

    std::vector<public_::Item> items(3);
    // Ids 101 to 103 and counts 5, 10 and 15 differ per item, so the checks below can tell the
    // order: the first key is 10101, from type 1 and id 101, and the last count is 15.
    for (int i = 0; i < 3; ++i) {
        items[size_t(i)].set_type(1);
        items[size_t(i)].set_id(101 + i);
        items[size_t(i)].set_count(5 * (i + 1));
    }
    auto seq = panel->PlayRewards(items);
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f + 0.3f * 3);
    auto shown = [&] {
        int n = 0;
        for (const auto& item : panel->Items()) n += item->GetGameObject()->ActiveSelf();
        return n;
    };
    // The three items are made at once and hidden. Popping only switches them on, so the size of
    // Items says nothing about how many are visible.
    EXPECT_EQ(panel->Items().size(), 3u);
    EXPECT_EQ(shown(), 0);
    // The items appear at 0.5, 0.8 and 1.1 s. The checks stand at 0.45, 0.55, 0.85 and 1.15 s,
    // each 0.05 s from a change so that frame rounding cannot tip them.
    Run(0.45);
    EXPECT_EQ(shown(), 0);
    Run(0.1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(panel->Items()[0]->Key(), 10101);
    Run(0.3);
    EXPECT_EQ(shown(), 2);
    Run(0.3);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(panel->Items()[2]->Item().count(), 15);
    // Only the reward sound is counted, one for each item, so other sounds played meanwhile would
    // not disturb the check.
    int sounds = 0;
    for (const auto& s : AudioController::Instance().played)
        sounds += s.name == ArenaEndRewardPanel::kRewardSound;
    EXPECT_EQ(sounds, 3);
    // Now at 1.55 s, past the end at 1.4 s: the last pop has to settle at exactly full size.
    Run(0.4);
    EXPECT_EQ(panel->Items()[2]->GetTransform()->LocalScale().x, 1.f);
    engine::DestroyImmediate(root);
}

}  // namespace
