// A reward grid cell: the item drawn by the display item, the rarity frame of its model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/app/ConfigTables.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/ResourceAdapter.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace {

// One cell goes through three items in a row, so each Setup must also replace what the one before
// left: after item 12 of type 2 has shown frame_3, item 13 has to bring the frame back to frame_0.
TEST(ResourceAdapterItemTest, ShowsTheItemAndItsModelsRarity) {
    // The config bundle is global, so the old pointer is kept and put back in the last line. The
    // checks here are EXPECT, not ASSERT, so a failed one still reaches that line.
    const auto saved = ConfigTables::Res;
    ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    auto epic = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    epic->rarity = 3;
    ConfigTables::Res->assetsModel.Set(protocol::ItemKeyOf(12, 2), epic);

    auto* go = engine::GameObject::Create("Cell");
    auto* cell = go->AddComponent<ResourceAdapterItem>();
    auto* display = RewardDisplayItem::Build(go->GetTransform());
    auto* frame = engine::GameObject::Create("Rarity", go->GetTransform());
    frame->AddComponent<engine::ui::Image>();
    auto* rarity = frame->AddComponent<ResCardRarity>();
    // Each sprite is named after its index, so the name on the image tells which index the rarity
    // picked: rarity 3 gives frame_3.
    for (int i = 0; i < 5; ++i) {
        rarity->sprites.push_back(std::make_shared<engine::ui::Sprite>());
        rarity->sprites.back()->name = "frame_" + std::to_string(i);
    }
    cell->displayItem = engine::Ref<RewardDisplayItem>(display);
    cell->displayRarity = engine::Ref<ResCardRarity>(rarity);
    struct Case {
        int32_t id, type;
        int64_t count;
        int32_t rarity;
    } cases[] = {{12, 2, 1, 3}, {13, 2, 40, 0} /* no model */, {12, 1, 7, 0} /* another type */};
    // The model is found by id and type together: item 12 of type 1 shares its id with the stored
    // model but still ends at rarity 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id * 10 + c.type);
        ResourceItemData data;
        data.Item.set_id(c.id);
        data.Item.set_type(c.type);
        data.Item.set_count(c.count);
        cell->Setup(data, 0);
        EXPECT_EQ(cell->Data.Item.id(), c.id);
        EXPECT_EQ(display->Key(), protocol::ItemKeyOf(c.id, c.type));
        EXPECT_EQ(display->countText->text, std::to_string(c.count));
        EXPECT_EQ(rarity->Rarity(), c.rarity);
        EXPECT_EQ(frame->GetComponent<engine::ui::Image>()->sprite->name, "frame_" + std::to_string(c.rarity));
    }
    cell->displayItem = engine::Ref<RewardDisplayItem>();
    cell->displayRarity = engine::Ref<ResCardRarity>();
    cell->Setup(ResourceItemData{}, 1);  // without its views only the model is kept
    // The last case left id 12 in the cell, so 0 shows that the new model was stored even without
    // views.
    EXPECT_EQ(cell->Data.Item.id(), 0);
    engine::DestroyImmediate(go);
    ConfigTables::Res = saved;
}

}  // namespace
