// The player's fishing action on the pond of land 1001: the rod's events close the pond's prompt,
// show the catch prompt while the fish bites (each bite pulses it, its confirm ends the fishing)
// and after the lift give the player the joystick, the controller and the interface back.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "game/fishing/ui/PondFishingGame.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/kit/UIShinyScale.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/SurvivalAssets.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_views_test {
namespace {

// Plays the fishing action by calling its animation events by hand and watches the dialog stack,
// the joystick, the character motor and the canvas calls. The constructor seeds the pond and swaps
// the fixture's player for one that can hold a rod and be locked in place. Each test enters the
// land, starts the action on the pond's interactable and sends beforeattack to bring up the catch
// prompt. From there one test goes on through the lift, while the other ends early with the
// confirm button.
constexpr int32_t kPond = 420;

class PondCatchDialogTest : public HomelandSceneTest {
protected:
    PondCatchDialogTest() {
        auto& land = **user->landPool->detailMap.Find(kLand);
        SeedElement(land, kPond, 1, 1);
        SurvivalAssets::RegisterTemplates();
        engine::DestroyImmediate(player->GetGameObject());
        auto* go = engine::GameObject::Create("Player");
        // Kept inactive while it is put together, so the components go live with the hand and the
        // id already set.
        go->SetActive(false);
        go->AddComponent<engine::CharacterController>();
        motor = go->AddComponent<engine::CharacterMotor>();
        auto* hand = engine::GameObject::Create("HandLeft", go->GetTransform());
        go->AddComponent<CharacterToolHolder>()->handLeft = hand->GetTransform();
        player = go->AddComponent<CharacterPlayer>();
        player->id = kPlayer;
        go->SetActive(true);
        // Uses the scene's own stick if there is one, so that there aren't two under the same
        // name.
        stick = engine::Joystick::TryFind("Movement");
        if (!stick) {
            stick = engine::GameObject::Create("Stick")->AddComponent<engine::Joystick>();
            stick->joystickName = "Movement";
        }
    }
    // Looks at the top of the stack only, and is null when that is some other dialog or nothing.
    FarmEnterDialog* Prompt() const { return dynamic_cast<FarmEnterDialog*>(DialogUtil::GetTopMostDialog()); }
    // Counts through the whole stack, so a prompt covered by another dialog would still be found.
    int Prompts() const {
        const auto stack = DialogUtil::Stack();
        return static_cast<int>(std::count_if(stack.begin(), stack.end(), [](DialogBase* d) { return dynamic_cast<FarmEnterDialog*>(d); }));
    }
    // Returns a reference, so that clear() empties the canvas's own list.
    std::vector<std::string>& CanvasCalls() const { return dynamic_cast<CoreGameCanvas*>(HomelandContext::Canvas)->calls; }
    engine::CharacterMotor* motor = nullptr;
    engine::Joystick* stick = nullptr;
};

TEST_F(PondCatchDialogTest, TheRodEventsShowTheCatchPromptAndGiveThePlayerBackAfterTheLift) {
    Enter();
    auto* pond = View<CropFishPondEntity>(kPond);
    ASSERT_NE(pond, nullptr);
    ASSERT_TRUE(pond->CanHarvest());
    pond->ShowFishingDialog();  // the pond's own prompt, as on walking in
    ASSERT_EQ(Prompts(), 1);
    auto* fishing = ActionBasic::Find<ActionFishing>();
    ASSERT_NE(fishing, nullptr);
    Interactable* target = pond->interactable;
    // Starting the action does all of the following at once: it closes the pond's prompt and takes
    // the stick and the motor from the player.
    player->StartAction(fishing, target, false);
    ASSERT_EQ(player->CurrentAction(), fishing);
    EXPECT_EQ(Prompts(), 0);  // closed by the cast
    EXPECT_FALSE(stick->enabledInput());
    EXPECT_FALSE(motor->Enabled());

    // The events must come in the order of the animation: beforeattack, afterattack, afterliftrod.
    fishing->OnAnimEvent(player, target, "beforeattack");
    FarmEnterDialog* catchPrompt = Prompt();
    ASSERT_NE(catchPrompt, nullptr);
    EXPECT_EQ(catchPrompt->ToolItemKey(), 203);
    EXPECT_EQ(catchPrompt->GroupId(), kPond);
    EXPECT_EQ(catchPrompt->dialogContext->toolIconName, "icon_fish_up");
    ASSERT_TRUE(pond->Fishing.OnBite);
    ASSERT_NE(catchPrompt->uiShinyScale, nullptr);
    // Called directly instead of waiting for a fish; two bites have to give two pulses, not one
    // that is still running.
    pond->Fishing.OnBite();
    pond->Fishing.OnBite();
    EXPECT_EQ(catchPrompt->uiShinyScale->Plays(), 2);

    fishing->OnAnimEvent(player, target, "afterattack");
    // Emptied just before the last event, so the final check sees the calls of afterliftrod alone.
    CanvasCalls().clear();
    fishing->OnAnimEvent(player, target, "afterliftrod");
    // The catch prompt is gone; fish remain, so the pond's own prompt is back.
    ASSERT_EQ(Prompts(), 1);
    // The icon name tells the two prompts apart: the catch prompt carries icon_fish_up, the pond's
    // own has none.
    EXPECT_TRUE(Prompt()->dialogContext->toolIconName.empty());
    EXPECT_TRUE(stick->enabledInput());
    EXPECT_TRUE(motor->Enabled());
    EXPECT_EQ(CanvasCalls(), (std::vector<std::string>{"HideUi(show)"}));
}

TEST_F(PondCatchDialogTest, ConfirmingTheCatchPromptEndsTheFishingAndABiteAfterItIsHarmless) {
    Enter();
    auto* pond = View<CropFishPondEntity>(kPond);
    ASSERT_NE(pond, nullptr);
    auto* fishing = ActionBasic::Find<ActionFishing>();
    player->StartAction(fishing, pond->interactable, false);
    fishing->OnAnimEvent(player, pond->interactable, "beforeattack");
    FarmEnterDialog* catchPrompt = Prompt();
    ASSERT_NE(catchPrompt, nullptr);
    // No nibble has run, so a fish is hooked by hand; the null check after the confirm then shows
    // that the hook was released.
    pond->Fishing.hooked = pond->Fishing.fish.empty() ? nullptr : pond->Fishing.fish.front();
    auto* confirm = catchPrompt->GetTransform()->Find("ConfirmButton");
    ASSERT_NE(confirm, nullptr);
    // Goes through the button's own click event, so the wiring from button to pond is tested as
    // well.
    confirm->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();  // the confirm button
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(pond->Fishing.hooked, nullptr);  // the pond's fishing ended
    // Gives whatever the close left for later two frames to finish before the late bite arrives.
    Frames(2);
    // Passes if it simply returns: the callback has to cope with a prompt that no longer exists.
    pond->Fishing.OnBite();  // the prompt is gone: nothing to pulse
}

}  // namespace
}  // namespace homeland_views_test
