// The player's skin: a gender's stored look copied onto the character's renderers, bound to the
// character's own bones by name; content errors leave a renderer as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/homeland/CharacterMesh.h"
#include "game/homeland/CharacterPlayerSkin.h"

namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;

// Gives a player a small skeleton and two renderers, applies a gender's stored look and reads back
// which meshes, materials and bones the renderers ended up with. CharacterPlayerSkin picks the
// look from genderMeshInfo and hands it to the CharacterMesh in meshInfo, which pairs source and
// target renderers by index and finds bones by name in meshBoneDict. The skeleton must therefore
// be complete and collected before a look is applied. Mesh names serve as markers: "default" means
// untouched, "male_0" means the male look's first renderer.
std::shared_ptr<engine::Mesh> MeshNamed(const std::string& name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    return m;
}

// A character with a skeleton (Hips > Spine > Head), two renderers, and a stored look per gender
// on a skeleton of its own with the same bone names.
class CharacterMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = GameObject::Create("Player");
        mesh_ = root_->AddComponent<CharacterMesh>();
        GameObject* skeleton = GameObject::Create("Hips", root_->GetTransform());
        Transform* spine = GameObject::Create("Spine", skeleton->GetTransform())->GetTransform();
        GameObject::Create("Head", spine);
        mesh_->meshRoot = skeleton->GetTransform();
        // Runs once the bone chain exists and meshRoot is set. The looks are hung beside Hips, not
        // below it, so their bones of the same names stay outside this skeleton.
        mesh_->CollectBones();
        // The order matters: Body is target 0 and Hair target 1, matched to a look's sources by
        // position.
        for (const char* name : {"Body", "Hair"}) {
            auto* r = GameObject::Create(name, root_->GetTransform())->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = MeshNamed("default");
            mesh_->meshRenderers.push_back(r);
        }
        skin_ = root_->AddComponent<CharacterPlayerSkin>();
        skin_->meshInfo = mesh_;
        // Source 0 uses Hips and Spine, source 1 only Head, so a mix-up of the two would show in
        // the bone names.
        for (Gender g : {Gender::Female, Gender::Male}) skin_->genderMeshInfo[g] = Look(g == Gender::Male ? "male" : "female", {{"Hips", "Spine"}, {"Head"}});
    }
    // The looks are children of the player and go with it.
    void TearDown() override { engine::DestroyImmediate(root_); }

    // A stored look under the player: one source renderer per bone list (empty name: no renderer).
    SkinMeshInfo* Look(const std::string& name, const std::vector<std::vector<std::string>>& renderers) {
        GameObject* look = GameObject::Create(name, root_->GetTransform());
        Transform* bones = GameObject::Create("Bones", look->GetTransform())->GetTransform();
        auto* info = look->AddComponent<SkinMeshInfo>();
        int index = 0;
        for (const auto& boneNames : renderers) {
            if (boneNames.size() == 1 && boneNames[0].empty()) {
                // The empty slot is kept and the index still advances, so {{""}, {"Head"}} puts
                // "odd_1" at position 1, not "odd_0" at position 0.
                info->MeshRenderers.push_back(nullptr);
                ++index;
                continue;
            }
            auto* r = GameObject::Create(name + std::to_string(index), look->GetTransform())->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = MeshNamed(name + "_" + std::to_string(index++));
            // Each renderer gets a material of its own, so comparing the pointers proves which
            // source it came from.
            r->sharedMaterials = {std::make_shared<engine::Material>()};
            // The bones lie flat under one parent, without the character's hierarchy: only their
            // names matter for the binding.
            for (const auto& bone : boneNames) r->bones.push_back(GameObject::Create(bone, bones)->GetTransform());
            info->MeshRenderers.push_back(r);
        }
        return info;
    }
    SkinnedMeshRenderer* Target(size_t i) const { return mesh_->meshRenderers[i]; }
    std::vector<std::string> BoneNames(size_t i) const {
        std::vector<std::string> out;
        for (Transform* b : Target(i)->bones) out.push_back(b->GetGameObject()->Name());
        return out;
    }

    GameObject* root_ = nullptr;
    CharacterMesh* mesh_ = nullptr;
    CharacterPlayerSkin* skin_ = nullptr;
};

TEST_F(CharacterMeshTest, AGenderTakesItsLooksMeshesMaterialsAndTheCharactersOwnBones) {
    SkinMeshInfo* male = skin_->genderMeshInfo[Gender::Male];
    for (int pass = 0; pass < 2; ++pass) {  // the same gender twice gives the same result
        // 1 selects the male look and 0 the female one.
        skin_->ApplyGender(1);
        EXPECT_EQ(Target(0)->sharedMesh->name, "male_0");
        EXPECT_EQ(Target(1)->sharedMesh->name, "male_1");
        // Compares shared pointers, so the target must hold the very same material objects, not
        // equal copies.
        EXPECT_EQ(Target(0)->sharedMaterials, male->MeshRenderers[0]->sharedMaterials);
        EXPECT_EQ(BoneNames(0), (std::vector<std::string>{"Hips", "Spine"}));
        EXPECT_EQ(BoneNames(1), (std::vector<std::string>{"Head"}));
        for (Transform* bone : Target(0)->bones) EXPECT_EQ(bone, mesh_->meshBoneDict[bone->GetGameObject()->Name()]);  // the character's, not the look's
    }
    // Switching over an already applied look must replace both renderers completely.
    skin_->ApplyGender(0);
    EXPECT_EQ(Target(0)->sharedMesh->name, "female_0");
    EXPECT_EQ(Target(1)->sharedMesh->name, "female_1");
}

TEST_F(CharacterMeshTest, ContentErrorsLeaveOnlyTheirRendererAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> look;
        std::vector<std::string> meshes;  // the two targets' meshes after applying
        size_t warnings;
    } cases[] = {
        {"no source renderer at 0", {{""}, {"Head"}}, {"default", "odd_1"}, 0},
        {"a bone the character lacks", {{"Hips", "Tail"}, {"Head"}}, {"default", "odd_1"}, 1},
        {"more sources than targets", {{"Hips"}, {"Head"}, {"Spine"}}, {"odd_0", "odd_1"}, 1},
    };
    // Both targets are reset for each case; otherwise a mesh or bones left from the case before
    // could pass for a result.
    for (const auto& c : cases) {
        for (SkinnedMeshRenderer* r : mesh_->meshRenderers) {
            r->sharedMesh = MeshNamed("default");
            r->bones.clear();
        }
        skin_->genderMeshInfo[Gender::Male] = Look("odd", c.look);
        // Created after the look is built, so it counts only the warnings of this ApplyGender
        // call.
        engine::LogCapture log;
        skin_->ApplyGender(1);
        // With {"Hips", "Tail"} one bone is known and one isn't: the whole renderer is skipped,
        // yet target 1 still takes "odd_1".
        EXPECT_EQ(Target(0)->sharedMesh->name, c.meshes[0]) << c.what;
        EXPECT_EQ(Target(1)->sharedMesh->name, c.meshes[1]) << c.what;
        // A skipped renderer keeps its bones as well as its mesh, so it never ends up half bound.
        if (c.meshes[0] == "default") { EXPECT_TRUE(Target(0)->bones.empty()) << c.what; }
        // A missing source is passed over silently, while an unknown bone or a source without a
        // target gives one warning each.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.what;
    }
}

TEST_F(CharacterMeshTest, AGenderWithoutALookChangesNothing) {
    skin_->genderMeshInfo.Remove(Gender::Female);
    skin_->ApplyGender(0);
    // No look is stored under 7, so it ends like the removed gender: nothing is touched.
    skin_->ApplyGender(7);
    EXPECT_EQ(Target(0)->sharedMesh->name, "default");
    EXPECT_TRUE(Target(0)->bones.empty());
}

TEST_F(CharacterMeshTest, ACopyOfTheCharacterSkinsItsOwnRenderersWithItsOwnBones) {
    // Clones the whole tree, with skeleton, renderers and looks; references inside it must then
    // lead to the clone's own parts.
    GameObject* copy = engine::Instantiate(root_);
    auto* skin = copy->GetComponent<CharacterPlayerSkin>();
    auto* mesh = copy->GetComponent<CharacterMesh>();
    ASSERT_NE(skin->meshInfo, mesh_);
    EXPECT_EQ(skin->meshInfo, mesh);
    skin->ApplyGender(1);
    EXPECT_EQ(mesh->meshRenderers[0]->sharedMesh->name, "male_0");
    EXPECT_EQ(Target(0)->sharedMesh->name, "default");  // the original untouched
    // The root tells the two skeletons apart, as their bone names are the same: a bone still taken
    // from the original would lead to root_.
    EXPECT_EQ(mesh->meshRenderers[0]->bones[0]->GetGameObject()->GetTransform()->Root(), copy->GetTransform());
    // The copy stands outside root_, so TearDown doesn't remove it.
    engine::DestroyImmediate(copy);
}

}  // namespace
