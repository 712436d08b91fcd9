// The map export (first matching model and item mapping, halves of the rotation to even, skipped
// children logged, no file without settings) and the movement-state switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/math/Quaternion.h"
#include "game/kit/ArtHelpers.h"
#include "game/kit/CopyDepthFeature.h"

namespace {

// Yaw is in degrees around y. Position and rotation are set after parenting, through the call that
// takes both at once.
engine::Transform* Child(engine::Transform* root, const std::string& name, float yaw, engine::Vector3 pos) {
    auto* t = engine::GameObject::Create(name, root)->GetTransform();
    t->SetPositionAndRotation(pos, engine::Quaternion::Euler(0, yaw, 0));
    return t;
}

TEST(MapExportTest, ChildrenExportByTheirFirstMappings) {
    auto* root = engine::GameObject::Create("Root")->GetTransform();
    // Model and item are looked up separately, and the first entry that fits wins. This name fits
    // "tree_big" first among the models, giving m_big, but "tree" first among the items, giving 7
    // and not 9. The yaw 90.5 rounds to the even 90.
    Child(root, "tree_big_01", 90.5f, {1.5f, 0, -2});
    // The yaw 91.5 rounds to the even 92, so the two halves go in opposite directions. With no
    // item mapping for rock, itemId is written as 0 and the child is still exported.
    Child(root, "rock_02", 91.5f, {0, 0.25f, 0});
    // No model mapping fits, so this child is logged and left out of the file.
    Child(root, "cloud", 0, {});
    // Does not fit "tree_big", so the lookup goes on to "tree" and gives m_tree with item 7.
    Child(root, "tree_small", 0, {});
    auto* exporter = engine::GameObject::Create("Export")->AddComponent<MapExport>();
    exporter->mapExportParam = std::make_shared<MapExportParam>();
    exporter->mapExportParam->modelIdMapList = {{"tree_big", "m_big"}, {"tree", "m_tree"}, {"rock", "m_rock"}};
    exporter->mapExportParam->itemIdMapList = {{"tree", 7}, {"tree_big", 9}};
    exporter->findRoots.emplace_back(root);
    exporter->exportPath = (std::filesystem::temp_directory_path() / "map_export_test.txt").string();

    engine::LogCapture log;
    exporter->Export();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ModelIdMap not found for cloud"));
    // The whole text is compared, so the key order, the child order, the lack of spaces and the
    // ".0" on whole positions are all fixed by this test.
    EXPECT_EQ(engine::File::ReadAllText(exporter->exportPath),
              R"([{"modelId":"m_big","rotationY":90,"position":[1.5,0.0,-2.0],"itemId":7},)"
              R"({"modelId":"m_rock","rotationY":92,"position":[0.0,0.25,0.0],"itemId":0},)"
              R"({"modelId":"m_tree","rotationY":0,"position":[0.0,0.0,0.0],"itemId":7}])");
    // The file has to go before the second export, or the check that no file is written would find
    // this one.
    std::filesystem::remove(exporter->exportPath);

    exporter->mapExportParam = nullptr;
    exporter->Export();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MapExportParam is not assigned."));
    EXPECT_FALSE(engine::File::Exists(exporter->exportPath));
}

TEST(MoveStateSwitchTest, DanceSetsTwentyThreeAndItsTriggerWithinTheFrame) {
    auto* go = engine::GameObject::Create("Character");
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    // The animator sits on the child model and exists before the switch is added. The switch is
    // never given it by hand, so the ASSERT below shows that it finds it by itself.
    auto* animator = model->AddComponent<engine::Animator>();
    animator->AddParameter("MoveState", engine::AnimatorControllerParameterType::Int);
    for (const char* t : {"Move", "Idle", "Sit", "Dance"}) animator->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
    auto* sw = go->AddComponent<MoveStateSwitch>();
    ASSERT_EQ(sw->animator.Get(), animator);
    sw->SetMoveState(MoveState::Dance);
    EXPECT_EQ(animator->GetInteger("MoveState"), 23);
    EXPECT_TRUE(animator->GetBool("Dance"));
    EXPECT_FALSE(animator->GetBool("Sit"));
    // No player ticks in this test, so the one animator update has to come from within
    // SetMoveState.
    EXPECT_EQ(animator->updates(), 1);
    EXPECT_EQ(sw->moveState, MoveState::Dance);
}

TEST(CopyDepthFeatureTest, DepthTextureFollowsTheCameraAndIsBoundForGameCameras) {
    auto& pipeline = engine::RenderPipeline::Current();
    // The pipeline is shared by the whole process, so it is emptied before and after the test.
    pipeline.Clear();
    CopyDepthFeature feature;
    feature.Create();
    int game = 0, preview = 0;
    // The cameras are just addresses of local ints, used as distinct keys. Code under test that
    // reads through such a pointer would break here.
    feature.AddRenderPasses(reinterpret_cast<engine::Camera*>(&game), engine::CameraType::Game);
    EXPECT_TRUE(pipeline.passes.empty());  // no renderer data: no material, no passes

    feature.rendererAsset = std::make_shared<RendererData>(RendererData{"CopyDepth"});
    feature.Create();
    // A colour target with 4 samples and no depth. The checks below show what the depth texture
    // changes: one sample, no colour format, a depth-stencil format.
    engine::RenderTextureDescriptor target{1080, 1920, 4, engine::GraphicsFormat::R8G8B8A8_UNorm, engine::GraphicsFormat::None, 0};
    feature.SetupRenderPasses(target);
    // The same target a second time must keep the texture, hence one allocation.
    feature.SetupRenderPasses(target);
    // Held by reference, so the later checks on tex see the state after the third setup too.
    const auto& tex = feature.DepthTexture();
    EXPECT_EQ(tex.allocations, 1);
    EXPECT_EQ(tex.name, "_CameraDepthTexture");
    EXPECT_EQ(tex.descriptor.msaaSamples, 1);
    EXPECT_EQ(tex.descriptor.colorFormat, engine::GraphicsFormat::None);
    EXPECT_EQ(tex.descriptor.depthStencilFormat, engine::GraphicsFormat::D24_UNorm_S8_UInt);
    EXPECT_EQ(tex.filter, engine::FilterMode::Point);
    EXPECT_EQ(tex.wrap, engine::TextureWrapMode::Clamp);

    feature.AddRenderPasses(reinterpret_cast<engine::Camera*>(&game), engine::CameraType::Game);
    feature.AddRenderPasses(reinterpret_cast<engine::Camera*>(&preview), engine::CameraType::Preview);
    // One entry, although two cameras were passed: the preview camera gets no passes.
    ASSERT_EQ(pipeline.passes.size(), 1u);
    const auto& list = pipeline.passes.begin()->second;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], feature.setGlobalPass.get());
    EXPECT_EQ(list[1], feature.copyDepthPass.get());
    EXPECT_EQ(list[0]->renderPassEvent, 500);
    pipeline.ExecuteAll();
    EXPECT_EQ(pipeline.globalTextures.at("_CameraDepthTexture"), &tex);
    EXPECT_EQ(feature.copyDepthPass->copies, 1);

    // Without the prepass the depth goes into a colour format, R32_SFloat. The descriptor differs
    // from the last one, so the texture is allocated a second time.
    feature.depthUsesPrepass = false;
    feature.SetupRenderPasses(target);
    EXPECT_EQ(tex.allocations, 2);
    EXPECT_EQ(tex.descriptor.colorFormat, engine::GraphicsFormat::R32_SFloat);
    feature.Dispose();
    EXPECT_FALSE(feature.copyMaterial);
    // The pipeline holds plain pointers to the feature's passes and to its texture, so it is
    // emptied before the feature goes out of scope.
    pipeline.Clear();
}

}  // namespace
