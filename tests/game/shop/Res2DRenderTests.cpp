// The stage that shows an animal's model inside the interface: each model loaded once, parked
// and brought back reset; turned by dragging and turned back 3 s after release; the render
// texture sized to the screen.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Screen.h"
#include "game/features/animals/AnimalBase.h"
#include "game/features/animals/Res2DRender.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Exercises the image that shows an animal through a 3D stage of its own. ShowAnimal puts a model
// under the stage's content root and parks the one before it under a cache root, while pointer
// events turn the content root and Run lets the delayed return play out. The image creates its
// stage and takes it along when destroyed. TearDown destroys the image unless a test has already
// done so and set the pointer to null.
constexpr int32_t kCat = 10102, kFox = 20102, kUnloadable = 30102;

class StageTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        for (auto [model, prefab] : {std::pair{kCat, "model_cat"}, std::pair{kFox, "model_fox"}, std::pair{kUnloadable, "model_missing"}}) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            asset->modelPrefab = prefab;
            ConfigTables::Res->assetsModel.Set(model, asset);
        }
        for (const char* prefab : {"model_cat", "model_fox"})
            engine::Template::Register(prefab, [](engine::GameObject& r) { r.AddComponent<AnimalBase>(); });
        image = engine::GameObject::Create("WorldImage")->AddComponent<Res2DRender>();
    }
    void TearDown() override {
        // A test that destroys the image itself must set the pointer to null, or this would use a
        // dead object.
        if (image) engine::DestroyImmediate(image->GetGameObject());
        ShopTest::TearDown();
    }
    engine::ui::PointerEventData DragBy(float dx) {
        engine::ui::PointerEventData e;
        e.delta = engine::Vector2{dx, 0};
        return e;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) player_->Tick(0.02f);
    }
    // Measures the content root and not the model, so the drag test works before any animal is
    // shown.
    float Yaw() const { return image->ResContent()->Rotation().eulerAngles().y; }
    Res2DRender* image = nullptr;
};

TEST_F(StageTest, AModelLoadsOnceIsParkedAndComesBackReset) {
    int shown = 0;
    // Counts every model shown, from the cache or freshly loaded, which is why three calls go with
    // two loads.
    auto count = [&shown](AnimalBase*) { ++shown; };
    image->ShowAnimal(kCat, count);
    Res3DRender* stage = image->render.Get();
    ASSERT_NE(stage, nullptr);
    AnimalBase* cat = stage->currentAnimal.Get();
    ASSERT_NE(cat, nullptr);
    // Moves and turns the model so that the zeros checked below come from a real reset.
    cat->GetTransform()->SetLocalPosition({1, 2, 3});
    cat->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    image->ShowAnimal(kFox, count);
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->animalCacheRoot.Get());
    EXPECT_EQ(cat->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));
    image->ShowAnimal(kCat, count);
    EXPECT_EQ(stage->currentAnimal.Get(), cat);
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->resContent.Get());
    EXPECT_EQ(cat->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_NEAR(cat->GetTransform()->LocalEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(stage->Loads(), 2);
    EXPECT_EQ(shown, 3);

    // A model without a loadable template: the shown one is parked, nothing else happens.
    image->ShowAnimal(kUnloadable, count);
    EXPECT_EQ(stage->currentAnimal.Get(), nullptr);
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->animalCacheRoot.Get());
    EXPECT_EQ(shown, 3);

    image->ReleaseRender();
    EXPECT_EQ(image->render.Get(), nullptr);
    EXPECT_EQ(image->ResContent(), nullptr);
    image->Init();
    // This reference doesn't keep the stage alive: it turns false once the stage is destroyed
    // along with the image.
    engine::Ref<Res3DRender> again = image->render;
    engine::DestroyImmediate(image->GetGameObject());
    image = nullptr;
    EXPECT_FALSE(again);  // destroyed with the image
}

TEST_F(StageTest, ADragTurnsTheModelAndItTurnsBackThreeSecondsAfterRelease) {
    image->Init();
    const float start = Yaw();
    // The turn is -0.3 degrees per unit of drag: -10 x -0.3 = +3.
    auto e = DragBy(-10);  // left: turns by +3 degrees
    image->OnPointerDown(e);
    image->OnDrag(e);
    EXPECT_NEAR(Yaw(), start + 3.0f, 1e-3f);
    image->OnPointerUp(e);
    // Stops just short of the 3 s wait, so the model must not have moved yet.
    Run(2.9f);
    EXPECT_NEAR(Yaw(), start + 3.0f, 1e-3f);
    image->OnPointerDown(e);  // a press within 3 s cancels the return
    // Reaches 3.9 s after the first release, so a return that the press had not cancelled would
    // have begun by now.
    Run(1.0f);
    EXPECT_NEAR(Yaw(), start + 3.0f, 1e-3f);
    image->OnPointerUp(e);
    // Covers the 3 s wait and leaves 0.6 s for the turn back.
    Run(3.6f);
    EXPECT_NEAR(Yaw(), start, 1e-3f);

    image->OnPointerDown(e);
    image->OnDrag(e);
    image->OnPointerUp(e);
    // No tick runs between the release and the check, so ShowAnimal itself must bring the turn
    // back to its start.
    image->ShowAnimal(kCat, nullptr);  // a return under way finishes at once
    EXPECT_NEAR(Yaw(), start, 1e-3f);
}

TEST_F(StageTest, TheRenderTextureFollowsTheScreenSize) {
    const int32_t w = engine::Screen::width(), h = engine::Screen::height();
    for (auto [sw, sh] : {std::pair{800, 600}, std::pair{1080, 1920}}) {
        // Must come before the image is created, because the texture takes its size from the
        // screen as the component is added; Init is not called here.
        engine::Screen::SetResolution(sw, sh);
        auto* other = engine::GameObject::Create("Image")->AddComponent<Res2DRender>();
        ASSERT_NE(other->worldImage, nullptr);
        EXPECT_EQ(other->worldImage->width(), sw);
        EXPECT_EQ(other->worldImage->height(), sh);
        engine::DestroyImmediate(other->GetGameObject());
    }
    // The screen size is global, so the saved one is put back for later tests.
    engine::Screen::SetResolution(w, h);
}

}  // namespace
}  // namespace shop_test
