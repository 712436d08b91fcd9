// ElementOperateResp bytes into CoreGame::HandleOperateResp on a small live land scene: two unlocked
// and two locked tiles with edge walls and ground, two elements in a group, the walkable mesh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ElementManager.h"
#include "game/survival/MapEntity.h"
#include "game/survival/MapManager.h"
#include "game/survival/TileEntity.h"
#include "proto/game/response.pb.h"

namespace {

// Replaces only the source of the land data, so that the scene needs no land from a server; the
// response handling under test stays that of CoreGame.
class FuzzGame : public CoreGame {
public:
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override {
        struct Factory : LandDetailBuilder {
            Factory(MapEntity* m) : LandDetailBuilder(LandLoadArgs{1, 7, m}) {}
            std::shared_ptr<LandDetail> CreateLandDetail() override {
                // The base class builds the LandDetail with its Data, and the fixture is then
                // added on top. The ids used here have to match those that Scene gives its
                // entities: tiles 1 to 4, elements 100 and 101, group 9.
                auto l = LandDetailBuilder::CreateLandDetail();
                for (int i = 0; i < 4; ++i) {
                    const int32_t id = i + 1;
                    l->TileByGridKey[MapGrid::CellKey(id, 1)] = id;
                    auto profile = std::make_shared<homeland_model::TileInfoProfile>();
                    profile->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
                    // Locked tiles carry this tag too, as the profile is filled in before the loop
                    // leaves them out below.
                    profile->attr->tags.Add(std::string("visible_when_locked"));
                    l->TileProfiles[id] = profile;
                    // Tiles 3 and 4 stop here with a profile but no TileData, which is what makes
                    // them the locked ones. Tiles 1 and 2 go on to get an entry in tileMap.
                    if (i >= 2) continue;
                    auto tile = std::make_shared<homeland_model::TileData>();
                    tile->id = id;
                    tile->state = 1;
                    l->Data->tileMap.SetItem(id, tile);
                }
                auto element = std::make_shared<homeland_model::ElementData>();
                element->id = 100;
                // Only element 100 has data. Element 101 gets just a profile and its place in
                // group 9, so a response can also name an element that is configured but not held.
                l->Data->elementMap.SetItem(100, element);
                for (int32_t id : {100, 101}) {
                    auto info = std::make_shared<homeland_model::ElementInfoProfile>();
                    info->basic->id = id;
                    info->basic->groupId = 9;
                    l->ElementProfiles[id] = info;
                    l->ElementsByGroup[9].Add(id);
                }
                return l;
            }
        };
        // Passes on the current mapEntity, which is why Scene assigns it before calling Enter.
        return std::make_unique<Factory>(mapEntity);
    }
};

// Adds a child with a box collider to the parent. The position is set after the parenting and is
// therefore relative to the tile, not to the world.
engine::BoxCollider* Box(engine::GameObject* parent, engine::Vector3 local, engine::Vector3 size) {
    auto* go = engine::GameObject::Create("box");
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->size = size;
    return b;
}

// Builds the live scene in the order its parts need: the Player, then the map with its tiles and
// elements, then the game with its managers. The game pointer is a plain reference that Scene does
// not delete.
struct Scene {
    std::unique_ptr<engine::Player> player;
    FuzzGame* game = nullptr;
    Scene() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* root = engine::GameObject::Create("SceneRoot");
        auto* map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
        map->surface = map->GetGameObject()->AddComponent<engine::NavSurface>();
        for (int i = 0; i < 4; ++i) {
            auto* go = engine::GameObject::Create("Tile");
            go->GetTransform()->SetParent(map->GetTransform());
            // Tile centres lie at x = 3, 9, 15 and 21. With tiles 6 wide, neighbours touch at 6,
            // 12 and 18, and the ground forms one strip from 0 to 24 without gaps.
            go->GetTransform()->SetPosition({i * 6.0f + 3, 0, 3});
            auto* t = go->AddComponent<TileEntity>();
            t->id = i + 1;
            // The ground box is 1 high and centred at -0.5, so its top face lies at height 0.
            Box(go, {0, -0.5f, 0}, {6, 1, 6});
            // Walls in the order +z, +x, -z, -x. Each is 0.2 thick and centred 2.9 from the
            // middle, so its outer face is at 3.0, exactly on the tile's edge, and it stands from
            // height 0 to 2.
            t->edgeWalls = {Box(go, {0, 1, 2.9f}, {6, 2, 0.2f}), Box(go, {2.9f, 1, 0}, {0.2f, 2, 6}),
                            Box(go, {0, 1, -2.9f}, {6, 2, 0.2f}), Box(go, {-2.9f, 1, 0}, {0.2f, 2, 6})};
            map->tileEntities.push_back(t);
        }
        for (int i = 0; i < 2; ++i) {
            auto* e = engine::GameObject::Create("Ele")->AddComponent<EleEntity>();
            e->id = 100 + i;
            map->eleEntities.push_back(e);
        }
        auto* g = engine::GameObject::Create("Group")->AddComponent<ElementGroupEntity>();
        g->groupId = 9;
        map->eleGroupEntities.push_back(g);
        game = root->AddComponent<FuzzGame>();
        game->mapEntity = map;
        game->mapCreator = root->AddComponent<MapCreator>();
        game->mapCreator->map = map;
        game->mapManager = root->AddComponent<MapManager>();
        game->eleManager = root->AddComponent<ElementManager>();
        game->roleManager = root->AddComponent<RoleManager>();
        // Comes last, once the map, its entity lists and the managers are all assigned.
        game->Enter();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole process, so tiles or elements changed by one
    // response stay changed for the next.
    static Scene scene;
    response::ElementOperateResp resp;
    if (!resp.ParseFromArray(data, static_cast<int>(size))) return 0;
    scene.game->HandleOperateResp(resp);
    // Ticking within the same call makes a crash in delayed work show up on the input that
    // scheduled it, not on a later one.
    scene.player->Tick(0.5f);  // runs the delayed rebuilds
    return 0;
}
