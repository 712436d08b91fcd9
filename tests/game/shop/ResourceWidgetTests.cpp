// The star row (stars kept and hidden, never destroyed; colours by index) and the stage with its
// own camera (the interface camera on top, the game camera off while it shows).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/animals/Res3DRenderStandalone.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ViewCameraManager.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Drives two widgets directly, without a shop dialog around them. The first test walks one star
// row through a series of counts, so each result depends on how many objects the earlier steps
// left behind, and then recolours the row. The second registers a game and an interface camera
// with a manager, activates a stage that owns a third camera, and checks both the switch and its
// undoing by Deactivate.
TEST_F(ShopTest, StarsAreKeptAndHiddenAndColouredByIndex) {
    auto* stars = engine::GameObject::Create("Stars")->AddComponent<ResStars>();
    stars->starColors = {{1, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
    struct Case {
        int32_t count;
        size_t made;
        int32_t shown;
    };
    // The cases run in order on one row: 3 makes three stars, 1 and 0 hide stars without shrinking
    // the list, 5 adds two more, and -1 shows none while the five stay.
    for (const Case& c : {Case{3, 3, 3}, Case{1, 3, 1}, Case{0, 3, 0}, Case{5, 5, 5}, Case{-1, 5, 0}}) {
        stars->SetStarCount(c.count);
        EXPECT_EQ(stars->starList.size(), c.made) << c.count;
        EXPECT_EQ(stars->ShownCount(), c.shown) << c.count;
    }
    const auto first = stars->starList.front();
    stars->SetStarCount(2);
    EXPECT_EQ(stars->starList.front(), first);  // the same objects

    auto colour = [&](size_t i) { return stars->starList[i]->GetComponent<engine::ui::Image>()->color; };
    stars->SetStarColor(1);
    for (size_t i = 0; i < stars->starList.size(); ++i) EXPECT_FLOAT_EQ(colour(i).r, 0.5f) << "hidden ones too";
    engine::LogCapture log;
    // The palette has two entries, so 2 is one past its end and -1 lies before it; each call logs
    // one warning and leaves the previous colour.
    for (int32_t past : {2, -1}) {
        stars->SetStarColor(past);
        EXPECT_FLOAT_EQ(colour(0).r, 0.5f) << past;  // unchanged
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(ShopTest, AStandaloneStageStacksTheInterfaceCameraAndStopsTheGameCamera) {
    auto* manager = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto camera = [](const char* name, CameraTag tag) {
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Camera>();
        go->AddComponent<CameraEntity>()->cameraTag = tag;
        return c;
    };
    engine::Camera* game = camera("Game", CameraTag::Game);
    engine::Camera* ui = camera("UI", CameraTag::UI);
    manager->Register(CameraTag::Game, game);
    manager->Register(CameraTag::UI, ui);
    auto* own = engine::GameObject::Create("PreviewCamera")->AddComponent<engine::Camera>();
    auto* go = engine::GameObject::Create("Preview");
    // The object is inactive while the stage is added, so mainCamera is already set when
    // SetActive(true) starts the stage.
    go->SetActive(false);
    auto* stage = go->AddComponent<Res3DRenderStandalone>();
    stage->mainCamera = engine::Ref<engine::Camera>(own);
    go->SetActive(true);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(game->Enabled());
    // The test put just a Camera on this object, so the CameraEntity that carries the stack has to
    // come from showing the stage.
    auto* entity = own->GetGameObject()->GetComponent<CameraEntity>();
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->cameraStack.size(), 1u);
    EXPECT_EQ(entity->cameraStack.front().Get(), ui);
    stage->Deactivate();
    EXPECT_TRUE(game->Enabled());
    EXPECT_FALSE(go->ActiveSelf());
    engine::DestroyImmediate(manager->GetGameObject());
}

}  // namespace
}  // namespace shop_test
