// The stage reward browser: where it opens, walking the table, the head on the player's stage,
// the rewards of the shown stage, tables without the player's score or without stages, and the
// hub's openers of it and of the rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaViewFixture.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaGuideDialogs.h"
#include "game/arena/ui/ArenaStageRewardInfoDialog.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/kit/ui/BoxRewardItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "model/DrawArena.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "protocol/model/ItemKey.h"

namespace {

// Adds the reward browser's template, a known name for stage 3 and a picture for the player to the
// base fixture. Tests set a season score, open the browser and compare its state as one string.
class ArenaStageRewardInfoTest : public ArenaViewFixture {
protected:
    void SetUp() override {
        ArenaViewFixture::SetUp();
        ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kStageRewardDialog));
        // The key is the name asset the base fixture gives stage 3, so the shown name can be
        // compared with a fixed text.
        engine::Localization::SetText("en", "label_arena_stage_3", "Champion");
        GameData::User().social->profile.SetValue("https://faces/me.png");
    }
    // Gives the player a score in the last season. The period id 4 is arbitrary, but lastPid and
    // the map key must agree or the score reads as 0. It has to run before Open, because the
    // dialog gets no context and takes the score from the arena state.
    void SeasonScore(int32_t score) {
        auto& data = ArenaState::ArenaData();
        data.lastPid.SetValue(4);
        auto entry = std::make_shared<Core::Model::Arena::ArenaPeriodData>();
        entry->score.SetValue(score);
        data.arenaPeriodInfo[4] = entry;
    }
    ArenaStageRewardInfoDialog* Open() {
        // The packaged layout, also over one registered before.
        engine::TemplateData::RegisterPackaged(ArenaTemplates::kStageRewardDialog); return DialogUtil::ShowDialog<ArenaStageRewardInfoDialog>(nullptr); }
    // "index range head pre next rewards"
    static std::string State(ArenaStageRewardInfoDialog* d) {
        // Flattens the view into one line, with a dash for a hidden head or button. The index
        // counts from 0; rewards follow as key x count, so 20 of item 101 with type 1 read
        // "10101x20".
        std::string s = std::to_string(d->StageIndex()) + " " + d->stageScoreRangeText->text;
        s += d->playerHead->GetGameObject()->ActiveSelf() ? " head" : " -";
        s += d->preStageBtnObj->ActiveSelf() ? " pre" : " -";
        s += d->nextStageBtnObj->ActiveSelf() ? " next" : " -";
        for (auto* r : d->Rewards()) s += " " + std::to_string(protocol::ItemKeyOf(r->Item)) + "x" + std::to_string(r->Item.count());
        return s;
    }
};

// Starts in the middle stage, where both buttons show, and steps past each end of the table.
TEST_F(ArenaStageRewardInfoTest, OpensOnThePlayersStageAndWalksTheTableAroundItsEnds) {
    SeasonScore(150);
    auto* dialog = Open();
    ASSERT_TRUE(dialog);
    // PlayerStage counts from 1 and StageIndex from 0, so a score of 150 in [100, 300) gives 2
    // here and 1 in the line below.
    EXPECT_EQ(dialog->PlayerStage(), 2);
    EXPECT_EQ(dialog->playerHead->currentUrl, "https://faces/me.png");
    EXPECT_EQ(State(dialog), "1 100-300 head pre next 10101x20 30301x1");
    dialog->nextStageBtnObj->GetComponent<engine::ui::Button>()->onClick.Invoke();
    // A stage whose end is -1 reads "300+". The head is hidden because the player is in another
    // stage, and next is hidden on the last one.
    EXPECT_EQ(State(dialog), "2 300+ - pre - 10101x40 30301x2 40401x3");
    EXPECT_EQ(dialog->stageNameText->text, "Champion");
    EXPECT_NE(dialog->arenaStageItem.iconName.find("Arena_Stage_3"), std::string::npos);
    // Called directly because the next button is hidden here: index 2 + 1 comes round to 0.
    dialog->OnChangeStage(+1);  // wraps to the first
    EXPECT_EQ(State(dialog), "0 0-100 - - next 10101x10 20201x5");
    // The button is inactive on the first stage, but Invoke still runs its handler: 0 - 1 comes
    // round to 2.
    dialog->preStageBtnObj->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(dialog->StageIndex(), 2);
}

// Two inputs that give no player stage: a score below the first range, and a config without
// stages.
TEST_F(ArenaStageRewardInfoTest, AScoreNoStageHoldsOrAnEmptyTable) {
    SeasonScore(-40);
    auto* dialog = Open();
    EXPECT_EQ(dialog->PlayerStage(), -1);
    EXPECT_EQ(State(dialog), "0 0-100 - - next 10101x10 20201x5") << "the first stage, the head on none";
    // The player's stage is -1, which matches no index, so walking on must not bring the head
    // back.
    dialog->OnChangeStage(+1);
    EXPECT_FALSE(dialog->playerHead->GetGameObject()->ActiveSelf());
    dialog->Close();

    ArenaState::SetConfig(std::make_shared<Core::Model::Arena::ArenaCfgBundle>());
    SeasonScore(150);
    dialog = Open();
    ASSERT_TRUE(dialog);
    // With no stages there is no index to wrap to. The step must leave the view blank, with no
    // range, rewards or buttons.
    dialog->OnChangeStage(+1);
    EXPECT_EQ(dialog->stageScoreRangeText->text, "");
    EXPECT_TRUE(dialog->Rewards().empty());
    EXPECT_FALSE(dialog->preStageBtnObj->ActiveSelf());
    EXPECT_FALSE(dialog->nextStageBtnObj->ActiveSelf());
}

TEST_F(ArenaStageRewardInfoTest, TheHubOpensItStackedAndTheRulesAsAToast) {
    // The hub is registered as a bare component, since this test needs its click handlers and not
    // its layout.
    engine::Template::Register("Dialog/ArenaRankDialog", [](engine::GameObject& root) { root.AddComponent<ArenaRankDialog>(); });
    SeasonScore(350);
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    hub->OnStageRewardClick();
    // The newest dialog is at the back of the stack; the cast also proves that the click opened
    // the browser and not some other dialog.
    auto* browser = dynamic_cast<ArenaStageRewardInfoDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->StageIndex(), 2);
    EXPECT_FALSE(hub->GetGameObject()->ActiveSelf()) << "stacked: the hub is hidden beneath";
    // The browser has to go first: it hides the hub, and the last check needs the hub visible
    // again before the rules open over it.
    browser->Close();
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kGuideDialog));
    hub->OnGuideClick();
    auto* rules = dynamic_cast<ArenaGuideDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->introContent.size(), 3u);
    EXPECT_TRUE(hub->GetGameObject()->ActiveSelf()) << "a toast over the hub";
}

}  // namespace
