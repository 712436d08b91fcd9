// The shell-wishing building in the packaged homeland: its look follows the draw-cost item in the
// bag, and walking in opens the wishing dialog, whose wishes and close play the building's effects.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/gacha/ClawMachine.h"
#include "game/wishing/ui/BuildingShellWishing.h"
#include "game/wishing/ui/ShellWishingDialog.h"
#include "model/DrawArena.h"
#include "model/Social.h"

namespace homeland_views_test {
namespace {

using Kind = engine::EffectJournal::Kind;
constexpr int32_t kShell = 901;  // id 9, type 1

// Builds the building by hand inside the entered scene. The draw cost, the empty bag and the parts
// are all in place before Init, so each test starts closed with one clip, "closing", already
// started.
class ShellWishingBuildingTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        Enter();
        auto config = std::make_shared<::Core::Model::DrawCard::DrawCardInfoBundle>();
        auto info = std::make_shared<::Core::Model::DrawCard::CounterRewardInfo>();
        info->id = static_cast<int32_t>(CounterRewardType::ShellWishing);
        // An item key packs id times 100 plus type, so 901 splits into id 9 and type 1.
        info->drawCost.set_id(kShell / 100);
        info->drawCost.set_type(kShell % 100);
        // The price is 10, yet the tests expect the open look from a single held item: the look
        // asks whether there is any, not whether a wish can be paid.
        info->drawCost.set_count(10);
        config->counterReward.push_back(info);
        ClawMachine::SetDrawConfig(config);
        SetHeld(kShell, 0);
        auto* go = engine::GameObject::Create("ShellWishing");
        well = go->AddComponent<BuildingShellWishing>();
        well->animancer = go->AddComponent<engine::AnimationPlayer>();
        well->opening.length = well->closing.length = 0.5f;
        well->openTip = engine::GameObject::Create("OpenTip", go->GetTransform());
        well->wishParticles.push_back(engine::GameObject::Create("Sparks", go->GetTransform())->AddComponent<engine::ParticleSystem>());
        well->id = kWorkshop;
        well->Init();
    }
    void TearDown() override {
        // Ends what Init began. The draw config is set on the class and would otherwise last into
        // later tests.
        well->Release();
        ClawMachine::SetDrawConfig(nullptr);
    }
    void SetHeld(int32_t key, int64_t count) {
        const auto all = ItemStorageSet::Player().All();
        // The player's items are spread over several stores. Putting the count in the first and
        // zero in the rest makes the total exactly the count, whatever was held before.
        for (size_t i = 0; i < all.size(); ++i) ItemStorageOps::SetCount(*all[i], key, i == 0 ? count : 0);
    }
    BuildingShellWishing* well = nullptr;
};

TEST_F(ShellWishingBuildingTest, TheLookTurnsOnlyWhenTheCostItemCrossesBetweenNoneAndOne) {
    EXPECT_EQ(well->State(), WishState::Close);
    EXPECT_EQ(well->animancer->Current(), "closing");
    EXPECT_FALSE(well->openTip->ActiveSelf());
    struct Step {
        int64_t held;
        WishState state;
        int plays;  // clips started so far
        // The count includes the "closing" from Init, so the first opening is play 2. Going from 1
        // to 5 to 30, or from 0 to 0, starts nothing; only 0 to 1, 30 to 0 and 0 to 2 do. No time
        // passes between the steps, so no resting clip adds to the count.
        const char* clip;
    } steps[] = {
        {1, WishState::Open, 2, "opening"}, {5, WishState::Open, 2, "opening"},  {30, WishState::Open, 2, "opening"},
        {0, WishState::Close, 3, "closing"}, {0, WishState::Close, 3, "closing"}, {2, WishState::Open, 4, "opening"},
    };
    for (const auto& s : steps) {
        SetHeld(kShell, s.held);
        EXPECT_EQ(well->State(), s.state) << s.held;
        EXPECT_EQ(well->animancer->plays, s.plays) << s.held;
        EXPECT_EQ(well->animancer->Current(), s.clip) << s.held;
        EXPECT_EQ(well->openTip->ActiveSelf(), s.state == WishState::Open) << s.held;
    }
    EXPECT_FLOAT_EQ(well->animancer->Fade(), 0.25f);
}

TEST_F(ShellWishingBuildingTest, TheTransitionEndsInTheRestingClipOfTheStateThen) {
    // Comes before any time has passed since Init, so the first "closing" is cut off and its
    // resting "close" is never played. That is why the total below is five and not six.
    SetHeld(kShell, 1);
    Seconds(0.3f);
    EXPECT_EQ(well->animancer->Current(), "opening");
    // The opening lasts 0.5 seconds: at 0.3 it still runs, at 0.6 it has given way to "open".
    Seconds(0.3f);
    EXPECT_EQ(well->animancer->Current(), "open");
    SetHeld(kShell, 0);
    Seconds(0.6f);
    EXPECT_EQ(well->animancer->Current(), "close");
    EXPECT_EQ(well->animancer->plays, 5);  // closing, opening, open, closing, close
}

TEST_F(ShellWishingBuildingTest, WalkingInOpensTheDialogWhoseWishesAndCloseReachTheBuilding) {
    well->OpenWishDialog();
    // The cast gives null if another kind of dialog is on top, which the next assertion catches.
    auto* dialog = dynamic_cast<ShellWishingDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->dialogContext, nullptr);
    EXPECT_EQ(dialog->dialogContext->RewardType, CounterRewardType::ShellWishing);
    // Drops what opening the dialog recorded, so the sound and the pulse found below come from the
    // finished wish.
    engine::EffectJournal::Clear();
    // Calls the context's callback directly, standing in for a finished wish; the building answers
    // with its sound, a haptic pulse of 10 and its particles.
    dialog->dialogContext->OnDone();
    bool wishSound = false, pulsed = false;
    for (const auto& e : engine::EffectJournal::Entries()) {
        wishSound |= e.kind == Kind::Sound && e.name == well->wishAudio;
        pulsed |= e.kind == Kind::Haptic && e.value == 10;
    }
    EXPECT_TRUE(wishSound);
    EXPECT_TRUE(pulsed);
    EXPECT_TRUE(well->wishParticles[0]->isPlaying);
    engine::EffectJournal::Clear();
    public_::Item won;
    won.set_id(1);
    won.set_type(1);
    won.set_count(3);
    // One flight is expected per entry, not per unit: two entries of 3 make 2 flights, not 6, and
    // equal entries are not merged.
    dialog->dialogContext->OnRewards({won, won});
    int flights = 0;
    for (const auto& e : engine::EffectJournal::Entries()) flights += e.kind == Kind::Effect && e.name == "RewardFly";
    EXPECT_EQ(flights, 2);
    dialog->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ShellWishingDialog>());
}

}  // namespace
}  // namespace homeland_views_test
