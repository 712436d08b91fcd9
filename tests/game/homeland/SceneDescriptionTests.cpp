// The scene description as it is read: a value of another type or a point of another length
// keeps the member's fallback, a repeated member takes the later value, and text that is not one
// JSON object registers nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ModelAssets.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/survival/ui/DecorationViews.h"

namespace {

// The assertion on null leaves only this helper, so a missing transform is reported and not
// dereferenced while the calling test goes on. The label tells the calls apart in the output.
void ExpectAt(const engine::Transform* t, engine::Vector3 at, const char* what) {
    ASSERT_NE(t, nullptr) << what;
    const engine::Vector3 p = t->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, at.x) << what;
    EXPECT_FLOAT_EQ(p.y, at.y) << what;
    EXPECT_FLOAT_EQ(p.z, at.z) << what;
}

class SceneDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    // Console logging is a global switch. Restoring it here, not at the end of each test, also
    // covers a test that an assertion ends early.
    void TearDown() override { engine::Log::SetConsole(true); }
};

TEST_F(SceneDescriptionTest, AValueOfAnotherKindKeepsItsFallback) {
    MapAssetData assets;
    ASSERT_TRUE(HomelandScene::RegisterTemplates(R"({"elements": [
        {"modelId": "desc_home", "kind": "BuildingMainHome", "levels": "three", "triggerPoint": [1, 2],
         "focusCamera": 5, "triggerRadius": "wide"},
        {"modelId": "desc_home_set", "kind": "BuildingMainHome", "levels": 2, "triggerPoint": [1, 2, 3, 4],
         "focusCamera": "Camera/HomeFocusLongName"}]})",
                                                 assets));
    // A member of the wrong type costs only that member: the element with the bad values is still
    // registered beside the good one.
    ASSERT_EQ(assets.eleEntityPres.size(), 2u);
    engine::GameObject* plain = engine::Instantiate("desc_home");
    auto* home = plain->GetComponent<BuildingMainHome>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->stateSwitcher, nullptr);
    // The text "three" is not a number, so the level count stays at 1 and one mesh is built; the
    // second element's 2 gives two meshes.
    EXPECT_EQ(home->stateSwitcher->meshes.size(), 1u);
    ExpectAt(home->triggerPoint->GetTransform(), {0, 0, -2}, "a point of two numbers");
    EXPECT_TRUE(home->upgradeCameraPath.empty());

    engine::GameObject* set = engine::Instantiate("desc_home_set");
    auto* given = set->GetComponent<BuildingMainHome>();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->stateSwitcher->meshes.size(), 2u);
    // Four numbers do not fall back as two do: the first three are taken and the fourth is
    // ignored.
    ExpectAt(given->triggerPoint->GetTransform(), {1, 2, 3}, "a point of four numbers");
    EXPECT_EQ(given->upgradeCameraPath, "Camera/HomeFocusLongName");
    engine::DestroyImmediate(plain);
    engine::DestroyImmediate(set);
}

// A seat anchor per listed point; an item that is not three numbers sits at the origin.
TEST_F(SceneDescriptionTest, ADecorationSkinHasAnAnchorPerPoint) {
    const std::string skin = ModelAssets::TemplatePath(991);
    // Any template already standing under this skin's path is removed first, so the one
    // instantiated below can only come from this description.
    engine::UnregisterTemplate(skin);
    MapAssetData assets;
    ASSERT_TRUE(HomelandScene::RegisterTemplates(R"({"elements": [{"modelId": "desc_seat", "kind": "DecorationEntity",
        "skins": [991], "points": [[1, 2, 3], 7, [1], {"x": 1}, [4, 5, 6]]}]})",
                                                 assets));
    engine::GameObject* go = engine::Instantiate(skin);
    auto* base = go->GetComponent<DecorationBase>();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->playablePoint.size(), 5u);
    // A bad item keeps its place in the list. The 7, the one-number array and the object become
    // anchors 1 to 3 at the origin, so [4, 5, 6] is still anchor 4; dropping them would shift the
    // seats that follow.
    const engine::Vector3 expected[] = {{1, 2, 3}, {}, {}, {}, {4, 5, 6}};
    // The temporary label string lives until the end of the full expression, so its pointer stays
    // valid throughout the call.
    for (size_t i = 0; i < 5; ++i) ExpectAt(base->playablePoint[i], expected[i], ("point " + std::to_string(i)).c_str());
    engine::DestroyImmediate(go);
}

TEST_F(SceneDescriptionTest, ARepeatedMemberTakesTheLaterValue) {
    MapAssetData assets;
    // Repeats occur at two depths. The second "elements" and "tiles" lists replace the earlier
    // ones whole, with no merging, so desc_first and desc_tile_a are gone. Inside desc_later the
    // second "kind" and "levels" win, giving a main home with 3 meshes.
    ASSERT_TRUE(HomelandScene::RegisterTemplates(R"({"elements": [{"modelId": "desc_first", "kind": "VisualOnlyEntity"}],
        "tiles": ["desc_tile_a"], "elements": [{"modelId": "desc_later", "kind": "VisualOnlyEntity",
        "kind": "BuildingMainHome", "levels": 1, "levels": 3}], "tiles": ["desc_tile_b"]})",
                                                 assets));
    ASSERT_EQ(assets.eleEntityPres.size(), 1u);
    EXPECT_EQ(assets.eleEntityPres[0].Name(), "desc_later");
    ASSERT_EQ(assets.tileEntityPres.size(), 1u);
    EXPECT_EQ(assets.tileEntityPres[0].Name(), "desc_tile_b");
    engine::GameObject* go = engine::Instantiate("desc_later");
    auto* home = go->GetComponent<BuildingMainHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->stateSwitcher->meshes.size(), 3u);
    engine::DestroyImmediate(go);
}

TEST_F(SceneDescriptionTest, TextThatIsNotOneObjectRegistersNothing) {
    // The last text starts with a complete object that names an island. Its template must still be
    // absent, so the text has to be accepted to its end before anything is registered; registering
    // while reading would leave the island behind.
    for (const char* text : {"", "[]", "3", R"({"elements": [)", R"({"island": "desc_island"} trailing)"}) {
        MapAssetData assets;
        EXPECT_FALSE(HomelandScene::RegisterTemplates(text, assets)) << text;
        EXPECT_FALSE(engine::Template::IsRegistered("desc_island")) << text;
    }
}

}  // namespace
