// The scrolling film of a decoration and the settlement's rank rows.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/harvestbattle/ui/HarvestFilmAndRanks.h"

using engine::GameObject;

namespace {

TEST(FilmMoveTest, TheFilmsPrivateTilingMovesOnlyItsLastTwoComponents) {
    auto shared = std::make_shared<engine::Material>();
    shared->SetFloat("_Speed", 2);
    auto* go = GameObject::Create("Film");
    // The object stays inactive while it is put together, so FilmMove first becomes active at
    // SetActive(true) below, with its image and the shared material already in place.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->material = shared;
    auto* film = go->AddComponent<FilmMove>();
    film->_image = engine::Ref<engine::ui::Image>(image);
    go->SetActive(true);
    ASSERT_NE(image->material, shared);  // a private copy, the shared material untouched
    EXPECT_EQ(image->material->GetFloat("_Speed"), 2.0f);
    // Looks in the map itself, so the shared material must not have gained a tiling entry at all,
    // whatever its value.
    EXPECT_FALSE(shared->vectors.count(FilmMove::kTiling));
    // No player ticks here, so time passes only through these calls: ten steps of 0.1 make one
    // second. The steps add up in floats, hence the tolerance on z and w, while x and y must keep
    // their values.
    for (int i = 0; i < 10; ++i) film->Advance(0.1f);
    const engine::Vector4 t = image->material->GetVector(FilmMove::kTiling);
    EXPECT_FLOAT_EQ(t.x, 3.3f);
    EXPECT_FLOAT_EQ(t.y, 16.5f);
    EXPECT_NEAR(t.z, 0.09f, 1e-5f);  // 0.3 x 0.3 a second
    EXPECT_NEAR(t.w, 0.18f, 1e-5f);
    engine::DestroyImmediate(go);
}

TEST(SettlementRankViewTest, PercentWinnerAndBackground) {
    auto* root = GameObject::Create("Row");
    auto* row = root->AddComponent<SettlementRankView>();
    auto image = [&](const char* name) {
        return engine::Ref<engine::ui::Image>(GameObject::Create(name, root->GetTransform())->AddComponent<engine::ui::Image>());
    };
    row->aiBg = image("ai");
    row->playerBg = image("player");
    row->winner = image("winner");
    row->percentText = GameObject::Create("percent", root->GetTransform())->AddComponent<engine::ui::Text>();
    // The third row has the player's uid but rank 2, so the background must follow the uid and the
    // winner mark the rank. 0.1234 becomes 12.34 and shows as 12.3%.
    const struct {
        HarvestSettlementData::RankData data;
        const char* percent;
        bool winner, player;
    } cases[] = {
        {{"1", 1, 0.1234f}, "12.3%", true, true},
        {{"4", 4, 0.5f}, "50.0%", false, false},
        {{"1", 2, 0.0f}, "0.0%", false, true},
    };
    // One row serves all the cases, so Init must also switch off what the case before switched on.
    for (const auto& c : cases) {
        row->Init(c.data, "1");
        EXPECT_EQ(row->percentText->text, c.percent);
        EXPECT_EQ(row->winner->GetGameObject()->ActiveSelf(), c.winner) << c.data.rank;
        EXPECT_EQ(row->playerBg->GetGameObject()->ActiveSelf(), c.player) << c.data.uid;
        EXPECT_EQ(row->aiBg->GetGameObject()->ActiveSelf(), !c.player) << c.data.uid;
    }
    engine::DestroyImmediate(root);
}

}  // namespace
