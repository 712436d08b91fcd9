// The homeland's characters from the scene description: the player's skin with its looks per
// gender, worn at entry and changed with the player's gender, bound to the player's own bones; the
// characters of the packaged animal models slotted in buildings.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/homeland/CharacterMesh.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/RoleManager.h"
#include "model/Animal.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "model/SocialMail.h"

namespace homeland_views_test {
namespace {

class PlayerSkinTest : public HomelandSceneTest {
protected:
    void SetUp() override { GameData::User().social = std::make_shared<::Core::Model::Social::SocialData>(); }
    CharacterPlayerSkin* Skin() { return player->GetComponentInChildren<CharacterPlayerSkin>(true); }
    static std::string MeshOf(const engine::SkinnedMeshRenderer* r) { return r && r->sharedMesh ? r->sharedMesh->name : ""; }
};

TEST_F(PlayerSkinTest, ThePlayerWearsTheLookOfItsGenderOnItsOwnBones) {
    GameData::User().social->gender.SetValueWithoutEvent(1);
    Enter();
    CharacterPlayerSkin* skin = Skin();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->meshInfo, nullptr);
    EXPECT_TRUE(skin->genderMeshInfo.ContainsKey(Gender::Female));
    EXPECT_TRUE(skin->genderMeshInfo.ContainsKey(Gender::Male));
    const auto& renderers = skin->meshInfo->Renderers();
    ASSERT_EQ(renderers.size(), 2u);
    struct Case {
        int32_t gender;
        const char* body;
        const char* hair;
    } cases[] = {{1, "player_male_body", "player_male_hair"}, {0, "player_female_body", "player_female_hair"},
                 {0, "player_female_body", "player_female_hair"}, {1, "player_male_body", "player_male_hair"}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first) GameData::User().social->gender.SetValue(c.gender);
        first = false;
        EXPECT_EQ(skin->gender, c.gender);
        EXPECT_EQ(MeshOf(renderers[0]), c.body) << c.gender;
        EXPECT_EQ(MeshOf(renderers[1]), c.hair) << c.gender;
        ASSERT_EQ(renderers[0]->bones.size(), 2u);
        ASSERT_EQ(renderers[1]->bones.size(), 1u);
        // The player's own bones, not the stored look's.
        EXPECT_EQ(renderers[0]->bones[0], *skin->meshInfo->BoneDict().Find("Hips"));
        EXPECT_EQ(renderers[1]->bones[0], *skin->meshInfo->BoneDict().Find("Head"));
        EXPECT_TRUE(renderers[1]->bones[0]->IsChildOf(player->GetTransform()));
        ASSERT_EQ(renderers[0]->sharedMaterials.size(), 1u);
    }
    EXPECT_NE(renderers[0]->sharedMaterials[0], nullptr);
}

// A player that brings its own skin keeps it.
TEST_F(PlayerSkinTest, APlayerWithItsOwnSkinKeepsIt) {
    auto* own = player->GetGameObject()->AddComponent<CharacterPlayerSkin>();
    Enter();
    EXPECT_EQ(Skin(), own);
    EXPECT_EQ(player->GetComponentsInChildren<CharacterPlayerSkin>(true).size(), 1u);
}

// Bad looks: an unknown gender is skipped, a bone the player lacks leaves that renderer as it was,
// a null renderer entry keeps the player's renderer.
TEST_F(PlayerSkinTest, BadLooksAreSkippedOrLeaveTheirRendererAsItWas) {
    MapAssetData assets;
    ASSERT_TRUE(HomelandScene::RegisterTemplates(R"({"player": {"template": "test_player_skin", "bones": ["Hips"],
        "renderers": ["Body", "Hair"], "looks": [
            {"gender": 7, "renderers": [{"mesh": "alien", "bones": ["Hips"]}]},
            {"renderers": [{"mesh": "nobody", "bones": ["Hips"]}]},
            {"gender": 1, "renderers": [{"mesh": "tail", "bones": ["Tail"]}, null]},
            {"gender": 0, "renderers": [null, {"mesh": "hair", "bones": ["Hips"]}]}]}})",
                                                 assets));
    engine::GameObject* go = engine::Instantiate(engine::Template::Get("test_player_skin"));
    auto* skin = go->GetComponentInChildren<CharacterPlayerSkin>(true);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->genderMeshInfo.Count(), 2);
    const auto& renderers = skin->meshInfo->Renderers();
    skin->ApplyGender(1);  // "Tail" is not a bone of the player: unchanged, warned
    EXPECT_EQ(MeshOf(renderers[0]), "");
    EXPECT_EQ(MeshOf(renderers[1]), "");
    skin->ApplyGender(0);
    EXPECT_EQ(MeshOf(renderers[0]), "");
    EXPECT_EQ(MeshOf(renderers[1]), "hair");
    skin->ApplyGender(7);  // no look: nothing changes
    EXPECT_EQ(MeshOf(renderers[1]), "hair");
    engine::DestroyImmediate(go);
}

// Animals of the packaged models get their characters when slotted; an unknown model gets none.
TEST_F(PlayerSkinTest, SlottedAnimalsOfThePackagedModelsGetTheirCharacters) {
    Enter();
    GameData::User().animal = std::make_shared<::Core::Model::Animal::AnimalDataBundle>();
    struct Case {
        int32_t animalId, model;
        bool character;
    } cases[] = {{1, 802, true}, {2, 803, true}, {3, 999, false}};
    for (const auto& c : cases) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = c.animalId;
        a->modelId = c.model;
        GameData::User().animal->animalMap.SetItem(c.animalId, a);
        Land().Data->animalInElementMap.SetItem(c.animalId, kWarehouse);
    }
    game->roleManager->SyncSlotAnimals();
    for (const auto& c : cases) EXPECT_EQ(game->roleManager->SlotNpc(c.animalId) != nullptr, c.character) << c.model;
    EXPECT_EQ(game->roleManager->SlotCount(), 2u);
    // Their roles speak when a claim adds items.
    for (int32_t model : {802, 803}) {
        const auto* role = ConfigTables::Roles->animalModelCfg.Find(model);
        ASSERT_TRUE(role && *role) << model;
        const auto* lines = (*role)->dialogueMap.Find(RoleManager::kChangeAddLines);
        EXPECT_TRUE(lines && !lines->empty()) << model;
    }
}

}  // namespace
}  // namespace homeland_views_test
