// The scene description's element kinds of the shell-wishing building, the exchange house and the
// wandering crop: each template comes with its parts wired.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/homeland/MapCreator.h"
#include "game/wishing/ui/BuildingShellWishing.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/CropMovableEntity.h"
#include "game/survival/ExchangeEntity.h"

namespace {

TEST(SceneKindsTest, TheWishingExchangeAndWanderingKindsBuildTheirParts) {
    engine::Log::SetConsole(false);
    MapAssetData assets;
    ASSERT_TRUE(HomelandScene::RegisterTemplates(R"({"elements": [
        {"modelId": "kinds_shell_wishing", "kind": "BuildingShellWishing", "resType": 901},
        {"modelId": "kinds_exchange_house", "kind": "ExchangeEntity", "triggerRadius": 2},
        {"modelId": "kinds_wandering_crop", "kind": "CropMovableEntity"}]})",
                                                 assets));
    engine::GameObject* well = engine::Instantiate("kinds_shell_wishing");
    auto* w = well->GetComponent<BuildingShellWishing>();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->animancer, nullptr);
    EXPECT_NE(w->openTip, nullptr);
    EXPECT_EQ(w->resType, 901);

    engine::GameObject* house = engine::Instantiate("kinds_exchange_house");
    auto* h = house->GetComponent<ExchangeEntity>();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->animStageController, nullptr);
    EXPECT_NE(h->animStageController->bubble, nullptr);
    ASSERT_NE(h->animStageController->stateSwitcher, nullptr);
    ASSERT_NE(h->animStageController->stateSwitcher->exchange, nullptr);
    EXPECT_NE(h->animStageController->stateSwitcher->exchange->mixer, nullptr);
    EXPECT_NE(h->triggerPointView, nullptr);
    EXPECT_NE(h->topInfo, nullptr);

    engine::GameObject* crop = engine::Instantiate("kinds_wandering_crop");
    auto* c = crop->GetComponent<CropMovableEntity>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->agent, nullptr);
    EXPECT_NE(c->display, nullptr);
    for (auto* go : {well, house, crop}) engine::DestroyImmediate(go);
    engine::Log::SetConsole(true);
}

}  // namespace
