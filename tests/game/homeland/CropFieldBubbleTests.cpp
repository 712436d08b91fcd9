// The home scene's crop field (group 1201, plot 402 on tile 3): its product bubble over a ripe crop,
// hidden while the player is on the field, turned to the game camera, the home's world camera.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/kit/RenderCameraSwitch.h"
#include "game/kit/ViewCameraManager.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/PlantActionBase.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/TriggerRelay.h"
#include "game/survival/ui/CropEntity.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kCropTile = 3, kPlot = 402, kFieldGroup = 1201;
constexpr int32_t kProduct = 201;  // the key of the one item of the field's product pool (2 of type 1)

class CropFieldBubbleTest : public HomelandSceneTest {
protected:
    // The field's tile open and its plot in the player's record, as after the tile's unlock.
    void OpenCropTile() {
        auto& d = *user->landPool->detailMap.Item(kLand);
        auto tile = std::make_shared<::Core::Model::WorldV2::LandTile::TileData>();
        tile->id = kCropTile;
        tile->state = 1;
        d.tileMap.SetItem(kCropTile, tile);
        SeedElement(d, kPlot, 1, kCropTile);
    }
    CropStageGroupEntity* Field() {
        auto* plot = View<CropStageEntity>(kPlot);
        return plot ? plot->GetComponentInParent<CropStageGroupEntity>() : nullptr;
    }
    BubbleTipDisplay* Bubble() {
        CropStageGroupEntity* field = Field();
        return field && field->landIcon ? field->landIcon->bubbleTipDisplay : nullptr;
    }
    float Alpha() { return Bubble()->canvasGroup->alpha; }
};

TEST_F(CropFieldBubbleTest, ALockedFieldShowsNoBubble) {
    Enter();
    CropStageGroupEntity* field = Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->groupId, kFieldGroup);
    ASSERT_NE(Bubble(), nullptr);
    Seconds(0.3f);
    EXPECT_FALSE(Bubble()->Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

// A ripe crop shows its product over the field; the player walking on hides the bubble and gets
// the harvest prompt; walking off shows the bubble again.
TEST_F(CropFieldBubbleTest, TheBubbleShowsTheRipeProductAndHidesWhileThePlayerFarms) {
    OpenCropTile();
    Enter();
    auto* plot = View<CropStageEntity>(kPlot);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->IsInitialised());
    ASSERT_TRUE(plot->CanHarvest());
    ASSERT_NE(Bubble(), nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(Bubble()->Shown());
    EXPECT_EQ(Bubble()->IconId(), kProduct);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // Over the plot, at the icon's height.
    const engine::Vector3 at = Field()->landIcon->GetTransform()->Position(), below = plot->GetTransform()->Position();
    EXPECT_NEAR(at.x, below.x, 1e-4f);
    EXPECT_NEAR(at.z, below.z, 1e-4f);

    TriggerRelay* relay = plot->GetGameObject()->GetComponent<TriggerRelay>();
    ASSERT_NE(relay, nullptr);
    relay->Enter(player);
    auto* prompt = dynamic_cast<FarmEnterDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->ToolItemKey(), 503);
    EXPECT_EQ(prompt->PlantResId(), kProduct);
    EXPECT_EQ(prompt->GroupId(), kFieldGroup);
    EXPECT_FALSE(Bubble()->Shown());
    EXPECT_FALSE(Bubble()->canvasGroup->blocksRaycasts);
    // Confirming starts the harvest on the plot: the bubble stays hidden while it runs.
    prompt->dialogContext->onConfirm();
    Seconds(0.3f);
    EXPECT_NE(dynamic_cast<IFarmOperation*>(player->CurrentAction()), nullptr);
    EXPECT_FALSE(Bubble()->Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0);

    // Walking off ends the harvest and shows the bubble again.
    DialogUtil::CloseAll();
    relay->Exit(player);
    EXPECT_EQ(dynamic_cast<IFarmOperation*>(player->CurrentAction()), nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(Bubble()->Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

// The plot's product has a plant model record: the plot builds its product's plant models, and
// entering the home warns of no missing record.
TEST_F(CropFieldBubbleTest, ThePlotBuildsItsProductsPlant) {
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
    });
    OpenCropTile();
    Enter();
    engine::Log::RemoveSink(sink);
    auto* plot = View<CropStageEntity>(kPlot);
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->plantAction, nullptr);
    ASSERT_NE(plot->plantAction->MatureModel(), nullptr);
    EXPECT_EQ(plot->plantAction->MatureModel()->GetGameObject()->Name(), "Res_Wood_mature");
    for (const std::string& w : warnings) EXPECT_EQ(w.find("no model record"), std::string::npos) << w;
}

TEST_F(CropFieldBubbleTest, TheBubbleFacesTheGameCamera) {
    OpenCropTile();
    Enter();
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto* camera = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
    camera->GetTransform()->SetLocalEulerAngles({40, -135, 0});
    cameras->Register(CameraTag::Game, camera);
    Frames(1);
    ASSERT_NE(Field(), nullptr);
    const engine::Vector3 f = Field()->landIcon->GetTransform()->Forward(), c = camera->GetTransform()->Forward();
    EXPECT_NEAR(f.x, c.x, 1e-4f);
    EXPECT_NEAR(f.y, c.y, 1e-4f);
    EXPECT_NEAR(f.z, c.z, 1e-4f);
}

// The home's world camera is the game camera: registered with the scene's camera registry (made
// before the home, as at start-up), the bubble turns to it, and a full-screen view switches it
// off while shown.
TEST_F(CropFieldBubbleTest, TheHomesWorldCameraIsTheGameCamera) {
    auto* registry = engine::GameObject::Create("ViewCameraManager")->AddComponent<ViewCameraManager>();
    OpenCropTile();
    Enter();
    ASSERT_NE(SceneCameraManager::Instance(), nullptr);
    engine::Camera* world = SceneCameraManager::Instance()->WorldCamera();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(registry->GetCamera(CameraTag::Game), world);
    world->GetTransform()->SetLocalEulerAngles({35, 120, 0});
    Frames(1);
    ASSERT_NE(Field(), nullptr);
    const engine::Vector3 f = Field()->landIcon->GetTransform()->Forward(), c = world->GetTransform()->Forward();
    EXPECT_NEAR(f.x, c.x, 1e-4f);
    EXPECT_NEAR(f.y, c.y, 1e-4f);
    EXPECT_NEAR(f.z, c.z, 1e-4f);

    auto* stage = engine::GameObject::Create("StageRender")->AddComponent<RenderCameraSwitch>();
    stage->Activate();
    EXPECT_FALSE(world->Enabled());
    stage->Deactivate();
    EXPECT_TRUE(world->Enabled());
    engine::DestroyImmediate(stage->GetGameObject());
    engine::DestroyImmediate(registry->GetGameObject());
}

}  // namespace
}  // namespace homeland_views_test
