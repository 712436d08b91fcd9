// An animal shown as a 3D model in the interface: the stage made on demand, models loaded once and
// parked, the game camera off while the stage shows, turning by dragging and the return after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/SpringBone.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/WorldImage.h"
#include "game/app/ConfigTables.h"
#include "game/animals/AnimalBase.h"
#include "game/animals/ResRender.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Resource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Drives a view and its model stage by direct calls, with a hand-stepped clock and small templates
// in place of real assets. Showing an animal makes the stage if needed, hangs the model under the
// stage's content transform and parks the previous one under the cache transform, while dragging
// turns the content transform rather than the model. SetUp replaces global state (clock, resource
// tables, screen size), so TearDown has to put each of these back. Objects are destroyed through
// the scene, which is why the fixture keeps plain pointers to them.
class ResRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the Player is built around its own clock, so that TearDown can put the
        // earlier clock back once that Player is gone.
        saved_ = engine::Time::ClockPtr();
        savedRes_ = ConfigTables::Res;
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        savedScreen_ = {engine::Screen::width(), engine::Screen::height()};
        engine::Screen::SetResolution(1080, 1920);
        // A fresh bundle with ids 7 and 8 alone; any other id, such as 99 below, has no configured
        // model.
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        for (auto [id, prefab] : {std::pair{7, "model_cat"}, std::pair{8, "model_parrot"}}) {
            auto model = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            model->modelPrefab = prefab;
            ConfigTables::Res->assetsModel.Set(id, model);
        }
        for (const char* name : {"model_cat", "model_parrot"})
            engine::Template::Register(name, [this](GameObject& root) {
                // Counts models built from either template, which lets a test tell a model taken
                // from the cache from one loaded again.
                ++loads;
                auto* animal = root.AddComponent<AnimalBase>();
                auto* bone = GameObject::Create("tail", root.GetTransform())->AddComponent<engine::SpringBone>();
                // A value the test can recognise: the bone's live stiffness must equal it after
                // the model is shown.
                bone->showcasePreset.stiffness = 0.7f;
                animal->dynamicBones.emplace_back(bone);
            });
        engine::Template::Register("ResStage", [](GameObject& root) {
            auto* stage = root.AddComponent<Res3DRender>();
            stage->resContent = engine::Ref<engine::Transform>(GameObject::Create("content", root.GetTransform())->GetTransform());
            stage->animalCacheRoot = engine::Ref<engine::Transform>(GameObject::Create("cache", root.GetTransform())->GetTransform());
            auto* flowers = GameObject::Create("flowers", root.GetTransform());
            // Starts inactive, so PlaySpreadFlowers has to activate the object as well as start
            // the particles.
            flowers->SetActive(false);
            stage->spreadFlowers.emplace_back(flowers->AddComponent<engine::ParticleSystem>());
            // The resting yaw of 20 degrees. Being other than zero, it tells a return to the
            // stage's own pose from a reset to no rotation.
            stage->resContent->SetRotation(engine::Quaternion::Euler(0, 20, 0));
        });
        auto* cameras = GameObject::Create("cameras");
        cameras->AddComponent<ViewCameraManager>();
        auto* game = GameObject::Create("game camera");
        gameCamera = game->AddComponent<engine::Camera>();
        game->AddComponent<CameraEntity>()->cameraTag = CameraTag::Game;
        // The manager component has to be added before this, because Instance() is dereferenced
        // here.
        ViewCameraManager::Instance()->Register(game->GetComponent<CameraEntity>());
        view = MakeView(std::make_shared<engine::RenderTexture>(640, 480));
    }
    void TearDown() override {
        // Objects go while the Player and its clock still exist; the clock is restored after that.
        for (auto* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(go);
        player_.reset();
        engine::Time::SetClock(saved_);
        ConfigTables::Res = savedRes_;
        engine::Screen::SetResolution(savedScreen_.first, savedScreen_.second);
    }
    Res2DRender* MakeView(std::shared_ptr<engine::RenderTexture> texture) {
        auto* go = GameObject::Create("view");
        // The object stays inactive until its image and stage template are set, so activation
        // finds both in place. The texture test reads the adjusted texture right after this
        // returns, with no tick between.
        go->SetActive(false);
        auto* image = go->AddComponent<engine::ui::WorldImage>();
        image->renderTexture = std::move(texture);
        auto* v = go->AddComponent<Res2DRender>();
        v->worldImage = engine::Ref<engine::ui::WorldImage>(image);
        v->res3DRenderPre = engine::Template::Get("ResStage");
        go->SetActive(true);
        return v;
    }
    void Run(double seconds, float step = 1.f / 60) {
        // Steps whole frames: Run(2) makes 120 ticks of 1/60 s. The small margin keeps rounding in
        // the sum from adding one more frame.
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    // Needs a stage, since ResContent() is null without one. The angle reads from 0 to 360, so a
    // turn to -10 degrees shows as 350.
    float Yaw() const { return view->ResContent()->EulerAngles().y; }
    void Drag(float dx) {
        engine::ui::PointerEventData e;
        e.delta = engine::Vector2(dx, 0);
        view->OnDrag(e);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::pair<int32_t, int32_t> savedScreen_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes_;
    std::unique_ptr<engine::Player> player_;
    engine::Camera* gameCamera = nullptr;
    Res2DRender* view = nullptr;
    engine::ui::PointerEventData none;
    int loads = 0;
};

TEST_F(ResRenderTest, ModelsAreLoadedOnceParkedAndBroughtBackReset) {
    std::vector<AnimalBase*> shown;
    auto onShown = [&shown](AnimalBase* a) { shown.push_back(a); };
    view->ShowAnimal(7, onShown);
    ASSERT_TRUE(view->render);
    Res3DRender* stage = view->render.Get();
    EXPECT_EQ(view->worldImage->cameraOrigin.Get(), stage->resContent.Get());
    // The callback has run by the time ShowAnimal returns; no tick is needed.
    ASSERT_EQ(shown.size(), 1u);
    AnimalBase* cat = shown[0];
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->resContent.Get());
    auto* tail = cat->dynamicBones[0].Get();
    // Taken while the cat is first on show, as the baseline for the restart expected when it comes
    // back.
    const int reinits = tail->Reinitializations();
    // Moves and turns the model by hand, so that the later checks see a real reset and not a pose
    // that never changed.
    cat->GetTransform()->SetLocalPosition(Vector3(3, 0, 0));
    cat->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));

    view->ShowAnimal(8, onShown);  // the cat is parked
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->animalCacheRoot.Get());
    EXPECT_EQ(cat->GetTransform()->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(stage->currentAnimal.Get(), shown[1]);

    view->ShowAnimal(7, onShown);  // back from the cache, placed afresh, bones restarted
    view->ShowAnimal(7, onShown);
    // Four calls, two builds: the cat's return and the repeated request for it load nothing.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(shown[2], cat);
    EXPECT_EQ(cat->GetTransform()->Parent(), stage->resContent.Get());
    EXPECT_EQ(cat->GetTransform()->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(engine::Quaternion::Angle(cat->GetTransform()->LocalRotation(), engine::Quaternion::identity), 0.f, 1e-3f);
    EXPECT_GT(tail->Reinitializations(), reinits);
    EXPECT_EQ(tail->live.stiffness, tail->showcasePreset.stiffness);
    // The cache counts the model on show as well as the parked one.
    EXPECT_EQ(stage->animalCache.size(), 2u);
}

TEST_F(ResRenderTest, AModelWithoutATemplateLeavesNothingShown) {
    engine::LogCapture capture;
    // Puts a cat on show first, so the failed request has something to park.
    view->ShowAnimal(7);
    view->ShowAnimal(99);  // no configured model: "model_quest", not registered here
    Res3DRender* stage = view->render.Get();
    EXPECT_FALSE(stage->currentAnimal);
    // A failed load leaves no entry behind, not even an empty one.
    EXPECT_EQ(stage->animalCache.count(99), 0u);
    EXPECT_EQ(stage->animalCache.at(7)->GetTransform()->Parent(), stage->animalCacheRoot.Get());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "model_quest"));
    EXPECT_EQ(Res3DRender::TemplateName(99), "model_quest");
}

TEST_F(ResRenderTest, TheStageSwitchesTheGameCameraAndIsReleased) {
    view->Init();
    Res3DRender* stage = view->render.Get();
    ASSERT_TRUE(stage);
    stage->Activate();
    EXPECT_FALSE(gameCamera->Enabled());
    view->PlaySpreadFlowers();
    EXPECT_TRUE(stage->spreadFlowers[0]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(stage->spreadFlowers[0]->isPlaying);
    // This reference reads false once the object is destroyed, so it can be tested after the view
    // has dropped its own.
    engine::Ref<GameObject> stageObject(stage->GetGameObject());
    view->ReleaseRender();
    EXPECT_TRUE(gameCamera->Enabled());
    EXPECT_FALSE(view->render);
    EXPECT_EQ(view->ResContent(), nullptr);
    // Destruction is checked after a tick, which gives a deferred destroy its turn.
    player_->Tick(0.016f);
    EXPECT_FALSE(stageObject);
    view->ReleaseRender();  // nothing left to release
    view->PlaySpreadFlowers();

    view->Init();  // a new stage, destroyed with the view
    stageObject = engine::Ref<GameObject>(view->render->GetGameObject());
    engine::Destroy(view->GetGameObject());
    player_->Tick(0.016f);
    EXPECT_FALSE(stageObject);
}

TEST_F(ResRenderTest, AStageInsideTheInterfaceLeavesTheGameCameraRunning) {
    auto* go = GameObject::Create("ui stage");
    auto* stage = go->AddComponent<Res3DTo2DRender>();
    // Deactivated first, so that the Activate below makes a visible change.
    stage->Deactivate();
    EXPECT_FALSE(go->ActiveSelf());
    stage->Activate();
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(gameCamera->Enabled());
    stage->Deactivate();
    EXPECT_TRUE(gameCamera->Enabled());
}

TEST_F(ResRenderTest, DraggingTurnsTheModelAndTheReturnFollowsTheWait) {
    view->ShowAnimal(7);
    view->OnPointerDown(none);
    Drag(100);  // 0.3 degrees a pixel, to the left
    // From 20 degrees, 100 pixels at 0.3 take off 30, giving -10, read as 350.
    EXPECT_NEAR(Yaw(), 350.f, 1e-2f);
    view->OnPointerUp(none);
    Run(2);
    view->OnPointerDown(none);  // within the wait: no return
    // Long enough for a wait and a return to have finished, had the press not cancelled them.
    Run(4);
    EXPECT_NEAR(Yaw(), 350.f, 1e-2f);
    view->OnPointerUp(none);  // released again: the wait starts over
    Run(2.9);
    EXPECT_NEAR(Yaw(), 350.f, 1e-2f);
    // Completes the three-second wait (2.9 + 0.1), then allows half a second for the turn back and
    // a small margin.
    Run(0.1 + 0.5 + 0.05);
    EXPECT_NEAR(Yaw(), 20.f, 1e-2f);

    // A drag the other way adds 15 degrees, to 35; one second later the return is still waiting.
    Drag(-50);
    view->OnPointerUp(none);
    Run(1);
    view->ShowAnimal(8);  // a pending return finishes at once
    EXPECT_NEAR(Yaw(), 20.f, 1e-2f);
    EXPECT_FALSE(view->recoverSequence);
}

TEST_F(ResRenderTest, TheRenderTextureFollowsTheScreenSize) {
    struct Case {
        int width, height;
        std::shared_ptr<engine::RenderTexture> texture;
        bool replaced;
    };
    auto exact = std::make_shared<engine::RenderTexture>(1080, 1920);
    // The second texture has the right pixel count but swapped sides, so width and height must
    // each be compared.
    Case cases[] = {
        {1080, 1920, exact, false},
        {1080, 1920, std::make_shared<engine::RenderTexture>(1920, 1080), true},
        {720, 1280, exact, true},  // the screen resized between two views
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the view is made, because the view fits its texture to the screen during
        // creation.
        engine::Screen::SetResolution(c.width, c.height);
        const auto before = c.texture;
        auto* v = MakeView(c.texture);
        const auto& after = v->worldImage->renderTexture;
        EXPECT_EQ(after->width(), c.width);
        EXPECT_EQ(after->height(), c.height);
        EXPECT_EQ(after != before, c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(after->created);
            EXPECT_EQ(v->worldImage->texture, after);
        }
    }
}

}  // namespace
