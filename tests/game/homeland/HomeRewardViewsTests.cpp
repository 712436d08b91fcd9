// The reward views of the homeland scene: the gain tip on the head-point layer of the packaged
// canvas (it follows the player's head and shows each gain published on the event bus), and the
// scene's reward animator, whose flights reach the counters.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/RewardAnimator.h"
#include "game/items/ui/ResGetTip.h"
#include "game/survival/ui/CoreGameCanvas.h"

namespace homeland_views_test {
namespace {

TEST_F(HomelandSceneTest, TheHomeScreensGainTipShowsEachGainAboveThePlayer) {
    Enter();
    auto* canvas = game->gameCanvas;
    ASSERT_TRUE(canvas && canvas->headPointRoot);
    auto* tip = canvas->headPointRoot->GetComponentInChildren<ResGetTip>(true);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->text && tip->canvasGroup && tip->sprite && tip->rectTransform);
    EXPECT_EQ(tip->headLayer.Get(), canvas->headPointRoot->GetComponent<engine::ui::RectTransform>());
    EXPECT_EQ(tip->head.Get(), player->HeadPoint());
    EXPECT_EQ(tip->canvasGroup->alpha, 0.f);

    ResGetTipEvent gain;
    gain.Amount = 25;
    EventBusObj::Instance()->MyEventBus->Publish(gain);
    EXPECT_EQ(tip->text->text, "+25");
    Seconds(0.5f);
    EXPECT_NEAR(tip->canvasGroup->alpha, 1.f, 1e-4f);
    Seconds(2.0f);
    EXPECT_EQ(tip->canvasGroup->alpha, 0.f);
}

TEST_F(HomelandSceneTest, TheSceneCarriesTheRewardAnimatorAndItsFlightsArrive) {
    Enter();
    RewardAnimator* animator = RewardAnimator::Instance();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetTransform()->Parent(), game->GetTransform());
    public_::Item coins;
    coins.set_id(1);
    coins.set_type(1);
    coins.set_count(100);
    int done = 0;
    animator->FlyFromWorld(player->GetTransform()->Position(), coins, false, [&] { ++done; });
    EXPECT_EQ(animator->FlyingIcons(), 10);
    Seconds(2.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(animator->FlyingIcons(), 0);
}

}  // namespace
}  // namespace homeland_views_test
