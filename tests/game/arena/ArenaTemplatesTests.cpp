// The arena's packaged templates: the head label read from the resources, a missing one refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "game/arena/ui/ArenaLayout3DRender.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/arena/ui/BeforeBattleInfoDialog.h"

namespace {

// Loads the label's template twice and builds one from it; the second load must succeed without
// harm to the first.
TEST(ArenaTemplatesTest, HeadLabelComesFromItsPackagedFile) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kHeadInfo));
    EXPECT_TRUE(ArenaTemplates::Load(ArenaTemplates::kHeadInfo));  // once registered, kept
    auto* label = engine::Instantiate(ArenaTemplates::kHeadInfo);
    ASSERT_NE(label, nullptr);
    auto* info = label->GetComponent<ArenaNpcHeadInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(label->GetComponent<engine::ui::RectTransform>(), nullptr);
    EXPECT_NE(label->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    // Initialised without a target, since the test needs just the team: index 1 picks the colour
    // checked below.
    info->Init(nullptr, 1);
    info->SetScore(12);
    EXPECT_EQ(info->color, ArenaNpcHeadInfo::kTeamColors[1]);
    EXPECT_EQ(info->scoreText, "12");
    // No frame loop runs in these tests, so the object is removed at once instead of at the end of
    // a frame.
    engine::DestroyImmediate(label);
}

// Loading the dialog's file must also register the 3D stage, which is then built on its own at two
// resolutions.
TEST(ArenaTemplatesTest, TheLineUpsStageComesWithTheDialogAndPlacesItsCameraForTheScreen) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kLayoutDialog));
    ASSERT_TRUE(engine::Template::IsRegistered("Arena/ArenaLayout3D"));
    // The resolution is shared by the whole process, so it is kept here and put back at the end.
    const int32_t width = engine::Screen::width(), height = engine::Screen::height();
    struct Case {
        // The two screens differ in shape: 1080 / 1920 = 0.5625 and 1536 / 2048 = 0.75. The wider
        // one expects the camera further back, at -12 instead of -10, with a view size of 6
        // instead of 4.
        int32_t width, height;
        float z, size;
    } cases[] = {{1080, 1920, -10, 4}, {1536, 2048, -12, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the stage is built, because the camera is already expected in its place right
        // after Instantiate, with no frame in between.
        engine::Screen::SetResolution(c.width, c.height);
        auto* go = engine::Instantiate("Arena/ArenaLayout3D");
        ASSERT_NE(go, nullptr);
        auto* stage = go->GetComponent<ArenaLayout3DRender>();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->mainCamera);
        EXPECT_EQ(stage->mainCamera->GetTransform()->LocalPosition().z, c.z);
        EXPECT_EQ(stage->mainCamera->orthographicSize, c.size);
        EXPECT_EQ(stage->animalRoots.size(), 5u);
        // With five roots, slot 6 comes round to 6 - 5 = 1.
        EXPECT_EQ(stage->GetSlotRoot(6), stage->animalRoots[1].Get());
        engine::DestroyImmediate(go);
    }
    engine::Screen::SetResolution(width, height);
}

// Checks that the packaged file yields the dialog, then builds a small layout in which each player
// sets a different pair of timings, to show that values reach the right player and that omitted
// ones keep their defaults.
TEST(ArenaTemplatesTest, TheIntroductionComesFromItsPackagedFileAndEachPlayerKeepsItsTimings) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kBeforeBattleDialog));
    auto* packaged = engine::Instantiate(ArenaTemplates::kBeforeBattleDialog);
    ASSERT_NE(packaged->GetComponent<BeforeBattleInfoShowDialog>(), nullptr);
    engine::DestroyImmediate(packaged);
    // A dotted name such as "myInfo.animTime" reaches into a member struct. Both structs have the
    // same fields, so a mix-up of the two would show in the values.
    const auto result = engine::TemplateData::RegisterFromJson(R"({"templates": [{"name": "Test/Before", "root": {"components": [
        {"type": "BeforeBattleInfoShowDialog", "fields": {"bgAlpha": 0.5, "myInfo.startPosX": -500, "myInfo.animTime": 0.2,
         "otherInfo.startPosX": 600, "otherInfo.animInterval": 2}}]}}]})");
    ASSERT_EQ(result.registered, std::vector<std::string>{"Test/Before"});
    auto* root = engine::Instantiate("Test/Before");
    const auto* dialog = root->GetComponent<BeforeBattleInfoShowDialog>();
    EXPECT_FLOAT_EQ(dialog->bgAlpha, 0.5f);
    EXPECT_FLOAT_EQ(dialog->myInfo.startPosX, -500.f);
    EXPECT_FLOAT_EQ(dialog->myInfo.animTime, 0.2f);
    // Not set for this player, so the default 1.4 stays even though the other player's interval is
    // set to 2. The other's animTime keeps 0.3 in the same way.
    EXPECT_FLOAT_EQ(dialog->myInfo.animInterval, 1.4f);
    EXPECT_FLOAT_EQ(dialog->otherInfo.startPosX, 600.f);
    EXPECT_FLOAT_EQ(dialog->otherInfo.animTime, 0.3f);
    EXPECT_FLOAT_EQ(dialog->otherInfo.animInterval, 2.f);
    engine::DestroyImmediate(root);
}

// Loads each dialog by name and checks that the built root carries the matching component.
TEST(ArenaTemplatesTest, TheHubAndTheSeasonEndComeFromTheirPackagedFiles) {
    struct Case {
        // A component type cannot be stored in a table, so each row holds a check for its own
        // type; lambdas without captures convert to this plain function pointer.
        const char* name;
        bool (*has)(engine::GameObject&);
    };
    const Case cases[] = {
        {ArenaTemplates::kRankDialog, [](engine::GameObject& go) { return go.GetComponent<ArenaRankDialog>() != nullptr; }},
        {ArenaTemplates::kSeasonEndDialog, [](engine::GameObject& go) { return go.GetComponent<ArenaSeasonEndDialog>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ArenaTemplates::Load(c.name));
        auto* root = engine::Instantiate(c.name);
        EXPECT_TRUE(c.has(*root));
        engine::DestroyImmediate(root);
    }
}

// The first name has no file, and the second climbs out of the template folder with "..". Both
// loads must return false and leave nothing registered under the name.
TEST(ArenaTemplatesTest, MissingOrEscapingNamesAreRefused) {
    for (const char* name : {"Arena/NoSuchTemplate", "Arena/../../CMakeLists"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ArenaTemplates::Load(name));
        EXPECT_FALSE(engine::Template::IsRegistered(name));
    }
}

}  // namespace
