// A wandering crop on the packaged homeland: its bubble follows the producing stage, a touch
// makes it flee and collects once the player steers again, a hit by the player collects at once,
// and nothing is sent once all is collected.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/CropMovableEntity.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"

namespace homeland_views_test {
namespace {

// Checks how a wandering crop turns its stage and product counts into a bubble and into collect
// requests. The fixture puts a profile and live stage data into the home's records, then builds
// the crop around them. Tests change that shared data or call the crop's touch and hit handlers,
// and read the outcome from the bubble, the agent and the requests sent.
constexpr int32_t kCrop = 590, kEgg = 1301, kFeather = 1401;

// The starting state is stage 1, which does not produce, with 1 of 4 eggs taken in slot 0 and 2 of
// 2 feathers taken in slot 1. Only stage 2 produces, and only 3 eggs are left to collect.
class CropMovableEntityTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        Enter();
        auto profile = std::make_shared<ElementInfoProfile>();
        profile->basic->id = kCrop;
        profile->attr->productStage = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageInfo>();
        // The loop's own stage is a number that hides the fixture's member of the same name until
        // the loop ends.
        for (auto [stage, producing] : {std::pair{1, false}, std::pair{2, true}}) {
            auto cfg = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg>();
            cfg->stageId = stage;
            cfg->isProductFlag = producing;
            profile->attr->productStage->productStages.Set(stage, cfg);
        }
        Land().ElementProfiles.Set(kCrop, profile);
        stage = std::make_shared<ProductStageData>();
        // Set without an event because this is starting data; the tests use SetValue when the crop
        // should react.
        stage->stage.SetValueWithoutEvent(1);
        for (auto [slot, key, taken, all] : {std::tuple{0, kEgg, 1, 4}, std::tuple{1, kFeather, 2, 2}}) {
            auto p = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
            p->resId = key;
            p->productCnt.SetValueWithoutEvent(taken);
            p->allProductCnt.SetValueWithoutEvent(all);
            stage->productInfoMap.SetItem(slot, p);
        }
        // The record and the fixture hold the same object, so a test's change to stage is what the
        // crop sees.
        Land().LocalData->eleProduct->productMap.SetItem(kCrop, stage);
        auto* go = engine::GameObject::Create("WanderingCrop");
        crop = go->AddComponent<CropMovableEntity>();
        crop->agent = go->AddComponent<CropMovableAgent>();
        auto* bubble = engine::GameObject::Create("Bubble", go->GetTransform());
        crop->display = bubble->AddComponent<BubbleTipDisplay>();
        crop->display->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
        crop->display->canvasGroup->alpha = 0;
        crop->id = kCrop;
        // Init comes last, once the records, agent, bubble and id are all in place.
        crop->Init();
    }
    void TearDown() override { crop->Release(); }
    // Runs one frame so that pending requests go out, then returns those sent since the test
    // began. The list grows, so callers compare sizes.
    std::vector<request::ElementOperateReq> CropUpdates() {
        Frames(1);
        return OperationsOf(public_::ElementOperateCropUpdate);
    }
    std::shared_ptr<ProductStageData> stage;
    CropMovableEntity* crop = nullptr;
};

TEST_F(CropMovableEntityTest, TheBubbleShowsTheFirstProductOnlyInAProducingStage) {
    EXPECT_FALSE(crop->display->Shown());
    stage->stage.SetValue(2);
    EXPECT_TRUE(crop->display->Shown());
    EXPECT_EQ(crop->display->IconId(), kEgg);
    // Shown flips at once while the alpha fades, so the alpha is read only after 0.25 s.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(crop->display->canvasGroup->alpha, 1.0f);
    stage->stage.SetValue(1);
    EXPECT_FALSE(crop->display->Shown());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(crop->display->canvasGroup->alpha, 0.0f);
}

TEST_F(CropMovableEntityTest, ATouchFleesAndCollectsWhatIsLeftWhenThePlayerSteersAgain) {
    stage->stage.SetValue(2);
    crop->OnActorEnter(player);
    EXPECT_EQ(crop->agent->flights, 1);
    EXPECT_TRUE(crop->HarvestPending());
    // The touch alone sends nothing; the harvest waits for the stick.
    EXPECT_TRUE(CropUpdates().empty());
    stick->DriverPress({0, 1});
    const auto sent = CropUpdates();
    stick->DriverRelease();
    ASSERT_EQ(sent.size(), 1u);
    const auto& op = sent[0].operatemap().at(kCrop);
    EXPECT_EQ(op.influencemap().size(), 1u);  // the feathers are all taken
    // Keyed by product slot: slot 0 has 4 - 1 = 3 eggs left.
    EXPECT_EQ(op.influencemap().at(0), 3);
    EXPECT_EQ(op.state(), 2);
    EXPECT_EQ(sent[0].operatefromid(), player->ElementId());
    EXPECT_FALSE(crop->HarvestPending());

    // Walking out first: nothing more.
    crop->OnActorEnter(player);
    // Leaving before steering drops the waiting harvest, so the count below is still the one
    // request of the first touch.
    crop->OnActorExit(player);
    stick->DriverPress({0, 1});
    EXPECT_EQ(CropUpdates().size(), 1u);
    stick->DriverRelease();
}

// Being taken and sending are separate results: a hit is refused only in flight, while a request
// also needs a producing stage and something left.
TEST_F(CropMovableEntityTest, AHitCollectsAtOnceButNotWhileFlyingNorWhenAllIsTaken) {
    struct Case {
        const char* what;
        int32_t stage;
        int32_t eggsTaken;
        bool flying;
        bool taken;  // the hit is taken
        size_t sent;
    } cases[] = {
        {"producing", 2, 1, false, true, 1},
        {"flying from the last hit", 2, 1, true, false, 0},
        {"all collected", 2, 4, false, true, 0},
        {"not producing", 1, 1, false, true, 0},
    };
    for (const auto& c : cases) {
        const size_t before = CropUpdates().size();
        stage->stage.SetValue(c.stage);
        stage->productInfoMap.Item(0)->productCnt.SetValue(c.eggsTaken);
        // Written directly so that each case starts from its own state, whatever the previous hit
        // left behind.
        crop->agent->hitState = c.flying ? HitState::Fly : HitState::Normal;
        EXPECT_EQ(crop->OnHit(player), c.taken) << c.what;
        EXPECT_EQ(CropUpdates().size() - before, c.sent) << c.what;
    }
}

}  // namespace
}  // namespace homeland_views_test
