// The capture panel on the machine's own scene against the sandbox shop's seeded draws: the
// interface waits for the machine to enter, a draw starts its work, the result dialogs wait for
// its capsules and take the screen, the machine and panel come back when the last one closes,
// and closing the content removes the scene.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/gacha/ui/GachaRates.h"
#include "game/items/ItemKeys.h"
#include "tests/ui/TapButton.h"
#include "game/gacha/ui/CaptureViews.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/gacha/CaptureGachaMachine.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/gacha/ui/CaptureGachaScene.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/gacha/ui/CaptureViews.h"
#include "game/animals/ui/RewardListDialog.h"
#include "model/DrawArena.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/CaptureDrawFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;
using State = CaptureGachaPanel::State;

// Runs the capture panel, its 3D scene and the result dialogs together, with the sandbox shop
// answering the draws. Open builds the scene from a template; a click starts the machine and sends
// the request, the reply moves the panel to Revealing, and closing the dialogs leads back to
// Ready, by way of Summary for a draw of several animals. The machine decides when its capsules
// are down, so the tests wait with RunUntil for a condition instead of a fixed time. The last test
// goes through the packaged dialog, which has a panel of its own.
class CapturePanelMachineTest : public CaptureDrawFixture {
protected:
    void SetUp() override {
        CaptureDrawFixture::SetUp();
        // Has to come before Template::Get below, which asks for the scene by its name.
        CaptureGachaScene::RegisterTemplates();
        auto* go = engine::GameObject::Create("CapturePanel");
        panel = go->AddComponent<CaptureGachaPanel>();
        panel->resGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("ResGroup", go->GetTransform()));
        panel->capture3DPre = engine::Template::Get(CaptureGachaScene::kTemplate);
    }
    void TearDown() override {
        // The panel is destroyed at once and before the base fixture is taken down, so it does not
        // outlast the things it was set up on.
        if (panel) engine::DestroyImmediate(panel->GetGameObject());
        CaptureDrawFixture::TearDown();
    }
    // Frames until `done` (at most 30 s of them); true when it came.
    bool RunUntil(const std::function<bool()>& done) {
        // At most 1500 frames for 30 s, or 0.02 s a frame. The condition is checked before each
        // frame, so one that already holds costs none, and once more at the end for the last
        // frame's effect.
        for (int i = 0; i < 1500; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Can be called only while the panel has its content, that is after a successful Open and
    // before CloseContent, since content3D is followed without a check.
    CaptureGachaMachine* Machine() const { return panel->content3D->gachaMachine.Get(); }
    bool Shown(const std::type_info& type) const { return DialogUtil::IsDialogShowing(type); }

    CaptureGachaPanel* panel = nullptr;
};

// Both draws run on the same open panel, which also shows that the machine can be used again after
// its first round.
TEST_F(CapturePanelMachineTest, TheResultDialogsWaitForTheCapsulesAndTheMachineComesBackAfterThem) {
    struct Case {
        int32_t drawId, costKey;
        size_t animals;
    } cases[] = {{ShopScenario::kSingleDraw, ShopScenario::kGem, 1}, {ShopScenario::kMultiDraw, ShopScenario::kDrawTicket, 10}};
    panel->Open();
    ASSERT_TRUE(panel->content3D);
    EXPECT_TRUE(panel->content3D->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->resGroup->ActiveSelf());  // hidden while the machine rises
    ASSERT_TRUE(RunUntil([&] { return panel->resGroup->ActiveSelf(); }));

    for (const auto& c : cases) {
        Hold(c.costKey, 100);
        server.Hold(c.costKey, 100);
        // The machine starts working and the interface hides with the click itself, before the
        // server has answered, so a second click has no button to land on.
        ASSERT_TRUE(panel->OnCaptureClick(Draw(c.drawId)));
        EXPECT_TRUE(Machine()->Working());
        EXPECT_FALSE(panel->resGroup->ActiveSelf());
        // The reply comes in during this frame. The state is then already Revealing although the
        // machine is still busy, so the state alone does not tell that a dialog is on screen.
        Frame();
        ASSERT_EQ(panel->GetState(), State::Revealing);
        // The machine drops the capsules first; no result dialog meanwhile.
        ASSERT_TRUE(RunUntil([&] { return !Machine()->DroppedCapsules().empty(); }));
        EXPECT_FALSE(Shown(typeid(DrawCardResultDialog)));
        EXPECT_TRUE(panel->content3D->GetGameObject()->ActiveSelf());

        size_t dropped = 0;
        ASSERT_TRUE(RunUntil([&] {
            // The highest count of all the frames is kept, because the machine's list need not
            // still be full in the frame where the dialog appears.
            dropped = std::max(dropped, Machine()->DroppedRarities().size());
            return Shown(typeid(DrawCardResultDialog));
        }));
        EXPECT_EQ(dropped, c.animals);
        // Scene and panel are only switched off while the dialog has the screen. content3D stays
        // valid, and the same objects are switched on again later.
        EXPECT_FALSE(panel->content3D->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());

        panel->SkipReveals();
        panel->CloseReveal();
        // With one animal, closing the reveal is the end and the panel is Ready. With ten the
        // summary comes in between, and the machine stays hidden until that is closed as well.
        if (c.animals > 1) {
            ASSERT_EQ(panel->GetState(), State::Summary);
            EXPECT_FALSE(panel->content3D->GetGameObject()->ActiveSelf());  // not before the summary closes
            panel->CloseSummary();
        }
        EXPECT_EQ(panel->GetState(), State::Ready) << c.animals;
        EXPECT_TRUE(panel->content3D->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(panel->resGroup->ActiveSelf());
        EXPECT_FALSE(Machine()->Working());
        EXPECT_EQ(ItemStorageAccess::GetCount(c.costKey), server.Count(c.costKey));
    }

    // Counted while the scene still stands, to have a number that must fall once it is removed.
    const int bodies = engine::RigidBodyWorld::BodyCount();
    panel->CloseContent();
    EXPECT_FALSE(panel->content3D);
    // The panel drops its reference at once, but the bodies are counted only after a frame has
    // given the removal time to finish.
    Frame();
    EXPECT_LT(engine::RigidBodyWorld::BodyCount(), bodies);  // the scene's walls and balls went with it
}

TEST_F(CapturePanelMachineTest, AnEmptyResultStopsTheMachineAndATemplateWithoutTheSceneIsRefused) {
    panel->Open();
    ASSERT_TRUE(RunUntil([&] { return panel->resGroup->ActiveSelf(); }));
    Hold(ShopScenario::kGem, 100);
    server.Hold(ShopScenario::kGem, 100);
    // The first flag asks for a reply without animals, the second for no reply; here the server
    // does answer.
    server.ScriptNextDraw(true, false);
    // The click is still accepted, because only the reply can tell that there is nothing to show.
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));
    Frame();
    EXPECT_EQ(panel->GetState(), State::Ready);
    // The panel is Ready one frame after the click, while the machine may need longer to come to
    // rest, hence the wait. It must end without having dropped a capsule.
    ASSERT_TRUE(RunUntil([&] { return !Machine()->Working(); }));
    EXPECT_TRUE(Machine()->DroppedCapsules().empty());
    EXPECT_TRUE(panel->content3D->GetGameObject()->ActiveSelf());
    panel->CloseContent();

    // A template that builds no 3D content: the interface shows at once, nothing is kept.
    engine::Template::Register("CapturePanelMachineTest/Empty", [](engine::GameObject&) {});
    panel->capture3DPre = engine::Template::Get("CapturePanelMachineTest/Empty");
    panel->Open();
    EXPECT_FALSE(panel->content3D);
    EXPECT_TRUE(panel->resGroup->ActiveSelf());
}

// Takes the whole way a player would: open the dialog, draw, close the result, look at the rates
// and leave by the back button. Parts are found by their paths in the dialog, so renaming an
// object in the packaged data breaks the test.
TEST_F(CapturePanelMachineTest, ThePackagedDialogDrawsOnTheMachineByItsButtons) {
    ActivityDialogTemplates::Install();
    // The label has to be set before the dialog is shown, as the multi button builds its text from
    // it: Capture becomes the x10 text checked below.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_gacha", "Capture");
    auto* dialog = DialogUtil::ShowDialog<CaptureGachaDialog>(std::make_shared<CaptureGachaContext>());
    ASSERT_NE(dialog, nullptr);
    CaptureGachaPanel* shown = dialog->capturePanel.Get();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->content3D);  // the machine's scene, named in the data
    ASSERT_TRUE(RunUntil([&] { return shown->resGroup->ActiveSelf(); }));
    // The interface comes in once the machine stands: the back button from one width to the left,
    // the buttons' contents from nothing.
    auto* back = engine::ui::RectTransform::Of(shown->backBtn.Get());
    // The starting position and the zero scale hold only in the frame where the interface appears,
    // so they are read before another frame runs.
    EXPECT_FLOAT_EQ(back->anchoredPosition.x, -back->sizeDelta.x);
    EXPECT_EQ(shown->captureSingle->Content()->GetTransform()->LocalScale().x, 0.0f);
    // 30 frames are 0.6 s, enough for the button to reach x = 0 and the contents to reach full
    // size.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(back->anchoredPosition.x, 0.0f);
    for (CaptureBtn* button : {shown->captureSingle.Get(), shown->captureMulti.Get()})
        EXPECT_FLOAT_EQ(button->Content()->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(shown->captureMulti->btnText->text, "<allcaps>Capture</allcaps> x10");
    // Each packaged button shows what its draw costs.
    for (CaptureBtn* button : {shown->captureSingle.Get(), shown->captureMulti.Get()}) {
        ASSERT_TRUE(button && button->captureCostTips);
        EXPECT_FALSE(button->captureCostTips->Rows().empty());
    }

    Hold(ShopScenario::kGem, 100);
    server.Hold(ShopScenario::kGem, 100);
    auto* single = dialog->GetTransform()->Find("Panel/Buttons/Single")->GetGameObject()->GetComponent<engine::ui::Button>();
    single->Click();
    EXPECT_TRUE(shown->content3D->gachaMachine->Working());
    // One click puts exactly one request in the queue, and it is still waiting there because no
    // frame has passed.
    EXPECT_EQ(RequestSender::Instance().QueueLength(), 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(typeid(DrawCardResultDialog)); }));
    shown->CloseReveal();
    EXPECT_EQ(shown->GetState(), State::Ready);
    EXPECT_TRUE(shown->content3D->GetGameObject()->ActiveSelf());

    // The rates button opens the packaged rates: each group headed by its band, each prize shown.
    {
        using namespace Core::Model::DrawCard;
        // Points at the rule inside the draw configuration, not at a copy, so what is set here is
        // what the rates dialog reads. It therefore has to happen before the rates button is
        // tapped.
        auto rule = *ClawMachine::DrawConfig()->drawShowCfg.Find(ShopScenario::kDrawShowRule);
        auto pool = std::make_shared<DrawReward>();
        pool->start = 0;
        pool->end = -1;
        auto prob = std::make_shared<DrawRewardProbability>();
        prob->start = 0;
        prob->end = -1;
        prob->rarityShow.emplace();
        // Each model goes into the pool as a prize, and its rarity gets a probability of 12.5,
        // which the band later shows as 12.50%.
        for (int32_t model : {10102, 20102}) {
            pool->reward.push_back(ItemKeys::MakeProtoItem(model, 1));
            auto r = std::make_shared<DrawRarityProbability>();
            r->rarity = ShopScenario::RarityOf(model);
            r->probability = 12.5f;
            prob->rarityShow->push_back(r);
        }
        // The lists are replaced as a whole, so the dialog shows just this pool and none of the
        // rule's former rates.
        rule->rewardPool = {pool};
        rule->rewardProbability = {prob};
    }
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Panel/Rate"));
    // The cast gives null when another kind of dialog is on top, so the check after it also proves
    // that the tap opened the right one.
    auto* rates = dynamic_cast<CaptureGachaRateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(rates, nullptr);
    // The grid needs some frames to lay out its rows; before that there may be no visible holder
    // to ask for.
    for (int i = 0; i < 3; ++i) Frame();
    GachaAnimalRatePanel* grid = rates->animalPanel.Get();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetItemsCount(), 1);
    // Returns a holder only for a row that is on screen. Row 0 is the band that heads the first
    // group, and the band's component sits on the first child of the row's root.
    auto* first = grid->GetBaseItemViewsHolderIfVisible(0);
    ASSERT_TRUE(first && first->root && first->root->GetTransform()->ChildCount() > 0);
    auto* band = first->root->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<GachaRateGroup>();
    ASSERT_TRUE(band && band->title && band->rate);
    EXPECT_TRUE(band->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(band->title->text.empty());
    EXPECT_EQ(band->rate->text, "12.50%");
    EXPECT_FLOAT_EQ(grid->ItemSize(0), 60.0f);  // the band's own height
    int prizes = 0;
    for (auto* cell : grid->VisibleCells())
        if (auto* prize = cell->root->GetComponent<GachaAnimalItem>(); prize && prize->Data.Item) {
            // Cells without an item are not prizes and are passed over. The count is checked after
            // the loop, since the loop would also pass with no prize shown at all.
            ++prizes;
            EXPECT_TRUE(prize->item && prize->rarity);
        }
    EXPECT_GT(prizes, 0);
    ASSERT_TRUE(TapButton(rates->GetGameObject(), "Close"));
    Frame();

    const int bodies = engine::RigidBodyWorld::BodyCount();
    const engine::Ref<CaptureGachaPanel> held(shown);  // the panel may go with the dialog
    dialog->GetTransform()->Find("Panel/Back")->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
    Frame();
    // Either outcome is fine: the panel was destroyed with its dialog, or it still exists but has
    // given up its content. The raw pointer must not be used from here on, as only the Ref can
    // tell the two apart.
    EXPECT_TRUE(!held.Get() || !held.Get()->content3D);
    EXPECT_LT(engine::RigidBodyWorld::BodyCount(), bodies);
}

}  // namespace
}  // namespace shop_test
