// The line-up's 3D models: one per slot on the slot's root, kept while the slot keeps its model,
// cleared with the slot; the camera placed for the screen's shape; the stage hidden and gone with
// the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/app/ConfigTables.h"
#include "game/animals/AnimalBase.h"
#include "game/arena/ui/ArenaLayout3DRender.h"
#include "game/arena/ui/ArenaLayoutView.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Animal.h"
#include "model/Resource.h"

namespace {

using engine::GameObject;

// Drives the 3D line-up stage with small templates built in code, so no packaged assets are
// needed. SetUp registers the models and the stage and adds a game and a UI camera; Model builds
// the line-up's input, and Shown reads a slot back as one string naming the model and the root it
// stands on.
class ArenaLayout3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRes_ = ConfigTables::Res;
        savedScreen_ = {engine::Screen::width(), engine::Screen::height()};
        engine::Screen::SetResolution(1080, 1920);
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        // These ids are 1000 plus the animal ids 7, 9 and 11 used in Model, so those three animals
        // have a model to show. Animal 13 has none.
        for (int32_t model : {1007, 1009, 1011}) {
            auto m = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            m->modelPrefab = "model_" + std::to_string(model);
            ConfigTables::Res->assetsModel.Set(model, m);
            // The builder runs for each model instantiated, so loads tells a kept model from a
            // rebuilt one. It captures the fixture, so these templates must not be instantiated
            // after the test ends.
            engine::Template::Register(m->modelPrefab, [this](GameObject& root) {
                ++loads;
                root.AddComponent<AnimalBase>();
            });
        }
        engine::Template::Register("ArenaLayout3D", [](GameObject& root) {
            auto* stage = root.AddComponent<ArenaLayout3DRender>();
            auto* camera = GameObject::Create("camera", root.GetTransform())->AddComponent<engine::Camera>();
            stage->mainCamera = engine::Ref<engine::Camera>(camera);
            // The two settings differ in height and size, so a test can tell from either value
            // which one was applied.
            stage->cameraParam = {{0, 2, -10}, 4};
            stage->cameraParamPad = {{0, 3, -12}, 6};
            for (const char* name : {"root0", "root1"})
                stage->animalRoots.emplace_back(GameObject::Create(name, root.GetTransform())->GetTransform());
        });
        // The manager has to exist before the two Register calls below reach it through Instance.
        auto* cameras = GameObject::Create("cameras");
        cameras->AddComponent<ViewCameraManager>();
        auto* game = GameObject::Create("game camera");
        gameCamera = game->AddComponent<engine::Camera>();
        game->AddComponent<CameraEntity>()->cameraTag = CameraTag::Game;
        auto* ui = GameObject::Create("ui camera");
        uiCamera = ui->AddComponent<engine::Camera>();
        ui->AddComponent<CameraEntity>()->cameraTag = CameraTag::UI;
        ViewCameraManager::Instance()->Register(game->GetComponent<CameraEntity>());
        ViewCameraManager::Instance()->Register(ui->GetComponent<CameraEntity>());
    }
    void TearDown() override {
        // Destroying the root objects takes their children along, so no camera or stage is left
        // for the next test to find.
        for (auto* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(go);
        ConfigTables::Res = savedRes_;
        engine::Screen::SetResolution(savedScreen_.first, savedScreen_.second);
    }
    // A zero in slots is a free slot. The count is taken before the vector is moved from, since
    // its size is not dependable afterwards.
    static ArenaLayoutContext Model(std::vector<int32_t> slots) {
        ArenaLayoutContext model;
        model.SlotCount = int32_t(slots.size());
        model.Lineup = std::move(slots);
        for (int32_t id : {7, 9, 11, 13}) {
            auto a = std::make_shared<Core::Model::Animal::AnimalData>();
            a->id = id;
            a->modelId = id == 13 ? 77 : 1000 + id;  // 77 has no configured model
            model.Animals[id] = a;
        }
        return model;
    }
    void Frame() { player.Tick(0.016f); }
    // Gives "1007@root0" for a filled slot and an empty string for a slot that is empty or past
    // the list. The model must have a parent, so a model at the scene's top has to be checked
    // directly.
    static std::string Shown(ArenaLayout3DRender* stage, int slot) {
        if (size_t(slot) >= stage->slotModels.size() || !stage->slotModels[size_t(slot)]) return "";
        const auto& m = *stage->slotModels[size_t(slot)];
        EXPECT_EQ(m.SlotIndex, slot);
        return std::to_string(stage->ShownModelId(slot)) + "@" + m.Animal->GetTransform()->Parent()->GetGameObject()->Name();
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes_;
    std::pair<int32_t, int32_t> savedScreen_;
    engine::Camera* gameCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    int loads = 0;
};

// Slots take the roots in turn: with two roots, slot 2 stands on root 2 % 2 = 0, together with
// slot 0.
TEST_F(ArenaLayout3DTest, SlotsShowTheirModelsOnRepeatingRoots) {
    auto view = std::make_unique<ArenaLayoutView>();
    view->animal3DRenderPre = engine::Template::Get("ArenaLayout3D");
    view->Init(Model({7, 9, 0}));
    ArenaLayout3DRender* stage = view->render.Get();
    ASSERT_TRUE(stage);
    EXPECT_FALSE(gameCamera->Enabled());  // shown over the game
    EXPECT_EQ(Shown(stage, 0), "1007@root0");
    EXPECT_EQ(Shown(stage, 1), "1009@root1");
    EXPECT_EQ(Shown(stage, 2), "");
    // A Ref rather than a plain pointer: it is compared later to prove the model was kept, and
    // then tested for emptiness once the model is destroyed.
    engine::Ref<AnimalBase> nine = stage->slotModels[1]->Animal;

    // Tapping an animal already in the line-up takes it out: {7, 9, 0} becomes {0, 9, 0}.
    view->OnCardClick(7);  // slot 1 empties
    Frame();
    EXPECT_EQ(Shown(stage, 0), "");
    view->OnCardClick(11);  // the first free slot again
    EXPECT_EQ(Shown(stage, 0), "1011@root0");
    // Slot 0 now holds 11 and slot 1 holds 9, so 7 lands in slot 2 and the line-up is {11, 9, 7}.
    view->OnCardClick(7);  // the third slot stands on the first root again
    EXPECT_EQ(Shown(stage, 2), "1007@root0");
    EXPECT_EQ(stage->slotModels[1]->Animal.Get(), nine.Get());  // kept, not rebuilt
    // The four loads are 7, 9, 11 and 7 again. A rebuild of 9 during the other taps would raise
    // the count.
    EXPECT_EQ(loads, 4);

    view->OnCardClick(9);
    view->OnCardClick(13);  // a model without a template: the slot stays empty
    EXPECT_EQ(view->Slots(), (std::vector<int32_t>{11, 13, 7}));
    EXPECT_EQ(Shown(stage, 1), "");
    Frame();
    EXPECT_FALSE(nine);

    // Taken while the stage still exists, because the raw stage pointer must not be used once the
    // view is gone.
    engine::Ref<GameObject> stageObject(stage->GetGameObject());
    view.reset();
    EXPECT_TRUE(gameCamera->Enabled());
    Frame();
    EXPECT_FALSE(stageObject);
}

// The limit lies at a width to height ratio of 9:16. 1080 by 1920 is exactly 0.5625 and keeps the
// normal setting, while one row less gives about 0.5628 and switches to the pad setting.
TEST_F(ArenaLayout3DTest, TheCameraFitsTheScreenShape) {
    struct Case {
        int width, height;
        float y, size;
    } cases[] = {{1080, 1920, 2, 4}, {1080, 1919, 3, 6}, {1536, 2048, 3, 6}, {720, 1600, 2, 4}};
    for (const auto& c : cases) {
        // Packs both sides into one number for the failure message: 1080 by 1920 reads 10801920.
        SCOPED_TRACE(c.width * 10000 + c.height);
        // The resolution is set before the stage is instantiated, since the camera is expected in
        // place without any further call.
        engine::Screen::SetResolution(c.width, c.height);
        auto* stage = engine::Instantiate(engine::Template::Get("ArenaLayout3D"))->GetComponent<ArenaLayout3DRender>();
        EXPECT_EQ(stage->mainCamera->GetTransform()->LocalPosition().y, c.y);
        EXPECT_EQ(stage->mainCamera->orthographicSize, c.size);
        auto* entity = stage->mainCamera->GetGameObject()->GetComponent<CameraEntity>();
        // The template gives its camera no CameraEntity, so finding one here shows that the stage
        // added it and stacked the UI camera on it.
        ASSERT_TRUE(entity);
        ASSERT_EQ(entity->cameraStack.size(), 1u);
        EXPECT_EQ(entity->cameraStack[0].Get(), uiCamera);
        engine::DestroyImmediate(stage->GetGameObject());
    }
}

TEST_F(ArenaLayout3DTest, EdgesOfTheSlotList) {
    auto* stage = engine::Instantiate(engine::Template::Get("ArenaLayout3D"))->GetComponent<ArenaLayout3DRender>();
    // Slot 3 makes the list four entries long, and 3 % 2 = 1 picks the second root.
    stage->ShowModel(1007, 3);  // past the list: it grows
    EXPECT_EQ(Shown(stage, 3), "1007@root1");
    stage->ShowModel(1007, -1);  // nothing
    // Clearing a slot past the end does nothing and, unlike ShowModel, does not grow the list.
    stage->ClearSlot(9);
    stage->ClearSlot(3);
    EXPECT_EQ(Shown(stage, 3), "");
    // A shorter team does not shrink the list: the four entries from the earlier growth stay.
    stage->ShowTeam({0, 0});
    EXPECT_EQ(stage->slotModels.size(), 4u);
    stage->animalRoots.clear();
    stage->ShowModel(1009, 0);  // no roots: the model stands at the scene's top
    ASSERT_TRUE(stage->slotModels[0]);
    EXPECT_EQ(stage->slotModels[0]->Animal->GetTransform()->Parent(), nullptr);
}

}  // namespace
