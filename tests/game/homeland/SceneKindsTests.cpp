// The scene description's element kinds of the shell-wishing building, the exchange house and the
// wandering crop: each template comes with its parts wired; a description registered again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/homeland/MapCreator.h"
#include "game/wishing/ui/BuildingShellWishing.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/CropMovableEntity.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/survival/ExchangeEntity.h"

namespace {

// Instantiates one element of each kind and follows the links between its parts. Pointers that are
// dereferenced later are asserted, so a missing part stops the test before the next link is read;
// end points are only expected.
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
    // The description's number has to reach the component unchanged.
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

// A description registered again while its templates stand registers nothing anew and gives the
// same assets; another description, or a template of it replaced or removed meanwhile, has it
// registered again, so that its templates build what it says.
TEST(SceneKindsTest, ADescriptionRegistersOnceWhileItsTemplatesStand) {
    engine::Log::SetConsole(false);
    const std::string road = R"({"tiles": ["once_tile"], "elements": [{"modelId": "once_model", "kind": "RoadEntity"}],
        "groups": [{"groupType": 3, "name": "once_group"}]})";
    // Uses the same model id as the other description but another kind, so what the model builds
    // shows which description was registered last.
    const std::string plain = R"({"elements": [{"modelId": "once_model", "kind": "VisualOnlyEntity"}]})";
    // Looks the name up afresh on each call. The entry's address serves as its identity: the same
    // pointer means the template was not registered again.
    auto entry = [](const char* name) { return engine::Template::Get(name).GetEntry(); };
    auto builds = [](const char* name) {
        engine::GameObject* go = engine::Instantiate(name);
        // Both answers are taken before the object is destroyed, since the component pointers do
        // not outlive it. The returned texts are literals and stay valid.
        const bool isRoad = go->GetComponent<RoadEntity>() != nullptr, isPlain = go->GetComponent<VisualOnlyEntity>() != nullptr;
        engine::DestroyImmediate(go);
        return isRoad ? "road" : isPlain ? "plain" : "other";
    };
    MapAssetData first, again;
    ASSERT_TRUE(HomelandScene::RegisterTemplates(road, first));
    // Taken between the two calls; a second registration that built the template anew would show
    // up as another address.
    const auto* model = entry("once_model");
    ASSERT_TRUE(HomelandScene::RegisterTemplates(road, again));
    EXPECT_EQ(entry("once_model"), model);
    // Skipping the registration must not skip the output: the second, initially empty asset set is
    // filled with the same entries as the first.
    ASSERT_EQ(again.eleEntityPres.size(), 1u);
    EXPECT_EQ(again.eleEntityPres[0].GetEntry(), model);
    ASSERT_EQ(again.tileEntityPres.size(), 1u);
    EXPECT_EQ(again.tileEntityPres[0].GetEntry(), first.tileEntityPres[0].GetEntry());
    ASSERT_EQ(again.eleGroupEntityPres.size(), 1u);
    EXPECT_EQ(again.eleGroupEntityPres[0].groupType, 3);
    // The description names no island, so this compares whatever both calls leave in that member.
    EXPECT_EQ(again.islandEntityPre.GetEntry(), first.islandEntityPre.GetEntry());

    // Each change in between: the description's templates are registered again.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"another description", [&] { ASSERT_TRUE(HomelandScene::RegisterTemplates(plain, again)); }},
        {"its model replaced", [] { engine::Template::Register("once_model", [](engine::GameObject&) {}); }},
        {"its tile removed", [] { engine::UnregisterTemplate("once_tile"); }},
    };
    for (const auto& [change, make] : changes) {
        make();
        ASSERT_TRUE(HomelandScene::RegisterTemplates(road, again)) << change;
        EXPECT_STREQ(builds("once_model"), "road") << change;
        ASSERT_TRUE(engine::Template::IsRegistered("once_tile")) << change;
        // The same asset set is reused. The first change left it without tiles, so exactly one
        // tile here shows that the lists are replaced, neither kept nor appended to.
        ASSERT_EQ(again.tileEntityPres.size(), 1u) << change;
        // The assets must hold the entries registered now, not those from before the change.
        EXPECT_EQ(again.tileEntityPres[0].GetEntry(), entry("once_tile")) << change;
        EXPECT_EQ(again.eleEntityPres[0].GetEntry(), entry("once_model")) << change;
    }
    ASSERT_TRUE(HomelandScene::RegisterTemplates(plain, again));
    EXPECT_STREQ(builds("once_model"), "plain");
    // The set still held a tile from the loop; a description without tiles has to clear it.
    EXPECT_TRUE(again.tileEntityPres.empty());
    engine::Log::SetConsole(true);
}

}  // namespace
