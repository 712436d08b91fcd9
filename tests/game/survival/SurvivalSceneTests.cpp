// The adventure scene built by the product from the served land (its packaged configuration and
// the scene description) against the sandbox's fixture of the same land, laid out from the
// fixture's own data: the same objects, in the same order, at the same places, with the same
// components.

#include "tests/game/survival/SurvivalServerTest.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/input/Joystick.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "game/survival/ui/BuildingStorage.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/ui/SurvivalScene.h"
#include "tests/engine/io/TempFolder.h"

namespace {

// Values closer to zero than 0.005 are printed as plain zero. Without this, -0.001 would give
// "-0.00" and differ from "0.00" in a text comparison, though the two places are the same for the
// scene.
std::string F2(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", std::abs(v) < 0.005f ? 0.0f : v);
    return b;
}

// The same text form is used in the dumps and in the expected strings, so a change of spacing or
// decimals here has to be made in all expected lines as well.
std::string V(const engine::Vector3& v) { return "(" + F2(v.x) + " " + F2(v.y) + " " + F2(v.z) + ")"; }

// One line per object: its path, world place and turn, activity and its components (a box's
// size, centre and trigger flag; an entity's id).
void Dump(const engine::Transform* t, const std::string& path, std::ostringstream& out) {
    // The path grows with each level: the root is called with an empty path and gives "/Map", its
    // child Tile_1 gives "/Map/Tile_1", and so on down.
    const engine::GameObject* go = t->GetGameObject();
    const std::string here = path + "/" + go->Name();
    // " off" tells of the object's own flag only. A child of a switched-off parent is not marked
    // unless it is off itself.
    out << here << " at " << V(t->Position()) << " turn " << V(t->EulerAngles()) << (go->ActiveSelf() ? "" : " off");
    // Components are written in the order the object returns them, so two objects with the same
    // components in another order give different lines.
    for (const auto* c : go->GetComponents<engine::Component>()) {
        out << " " << c->TypeName();
        // The casts below are separate tests, not an else chain, so a component that fits several
        // of these types gets the details of each one.
        if (const auto* b = dynamic_cast<const engine::BoxCollider*>(c))
            out << V(b->size) << V(b->center) << (b->isTrigger ? "T" : "");
        if (const auto* e = dynamic_cast<const EleEntity*>(c)) out << "#" << e->id;
        // The number of edge walls is written beside the id because the list is a field of the
        // tile: wall objects could be present as children and still be absent from it.
        if (const auto* e = dynamic_cast<const TileEntity*>(c)) out << "#" << e->id << " walls " << e->edgeWalls.size();
        if (const auto* g = dynamic_cast<const ElementGroupEntity*>(c)) out << "#" << g->groupId;
    }
    out << "\n";
    // Children follow their parent directly, in child order. Two siblings that changed places
    // therefore make the dumps differ even when nothing else does.
    for (int i = 0; i < t->ChildCount(); ++i) Dump(t->GetChild(i), here, out);
}

// Adds a last line for the map's own lists, which the object tree does not show: an element can
// exist as an object and be missing from the list. Tiles are written as t, elements as e and
// groups as g with their ids. A crop group also gets its members in order, each after a dot, as in
// g101.300.301.
std::string Dump(const MapEntity* map) {
    std::ostringstream out;
    Dump(map->GetTransform(), "", out);
    out << "lists:";
    for (const auto* t : map->tileEntities) out << " t" << t->id;
    for (const auto* e : map->eleEntities) out << " e" << e->id;
    for (const auto* g : map->eleGroupEntities) {
        out << " g" << g->groupId;
        if (const auto* field = dynamic_cast<const CropStageGroupEntity*>(g))
            for (const auto* e : field->entities) out << "." << e->id;
    }
    return out.str();
}

class SurvivalSceneTest : public SurvivalServerTest {
protected:
    // Waits for the first full sync and for the server clock, since the tests build from the land
    // that the login brings. Call it before anything that reads the land or its configuration.
    void Connect() {
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
    }
};

// The fixture's scene is the measure for the built one. Comparing whole dumps covers every object
// at once, and the fixed values after it guard against both sides being wrong in the same way.
TEST_F(SurvivalSceneTest, TheServedLandBuildsTheFixturesScene) {
    Connect();
    // Checked first, so that a login without the expected land fails here rather than as a long
    // difference between dumps.
    ASSERT_EQ(LandRegistry::CurrentLandId(SurvivalScenario::kLandType), SurvivalScenario::kLandId);
    MapEntity* fixture = SurvivalScenario::Build();
    MapEntity* built = SurvivalScene::BuildMap(SurvivalScenario::kLandId);
    ASSERT_NE(built, nullptr);
    // Kept in a variable because the checks below search the same text again and print it when
    // they fail.
    const std::string dump = Dump(built);
    EXPECT_EQ(dump, Dump(fixture));
    // The views a reader of the dump would miss if both sides lost them.
    EXPECT_EQ(built->tileEntities.size(), 12u);
    EXPECT_EQ(built->eleEntities.size(), 17u);
    EXPECT_NE(dump.find("/Map/Ele_500 at (3.00 0.00 9.00)"), std::string::npos) << dump;
    // The two info views stand straight above their element: the same x and z as Ele_500, 3 and 2
    // units higher.
    EXPECT_NE(dump.find("/Map/Ele_500/HeadInfo at (3.00 3.00 9.00) turn (0.00 0.00 0.00) engine::Transform WareHouseTopInfo"), std::string::npos);
    EXPECT_NE(dump.find("/Map/Ele_500/ButtonInfo at (3.00 2.00 9.00) turn (0.00 0.00 0.00) engine::Transform WareHouseButtonInfo"), std::string::npos);
    EXPECT_NE(dump.find("/Map/Group_101/LandIcon at"), std::string::npos);
    EXPECT_NE(dump.find("/Map/Group_101/LandIcon/Bubble at (0.00 2.00 0.00) turn (0.00 0.00 0.00) engine::Transform BubbleTipDisplay engine::ui::CanvasGroup"),
              std::string::npos)
        << dump;
    // Tile 5 has its centre at (9, 9) and a quarter turn about y. On the unturned tile 1, centred
    // at (3, 3), WallUp lies 2.9 along z, at 3 + 2.9 = 5.90. The turn carries that offset over to
    // x, so tile 5 has its WallUp at x = 9 + 2.9 = 11.90 with z still 9.
    EXPECT_NE(dump.find("/Map/Tile_5 at (9.00 0.00 9.00) turn (0.00 90.00 0.00)"), std::string::npos);
    // The crop group must hold its ten elements in this order; a missing or swapped one breaks the
    // text.
    EXPECT_NE(dump.find("g101.300.301.302.303.304.305.306.307.308.309"), std::string::npos);
    // The builder's own objects, which both sides share: each tile's four edge walls, a turned
    // tile's walls turned with it, the ground and bridge boxes.
    for (const char* line : {
             "/Map at (0.00 0.00 0.00) turn (0.00 0.00 0.00) engine::Transform MapEntity engine::NavSurface\n",
             "/Map/Tile_1/WallUp at (3.00 1.00 5.90) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(6.00 2.00 0.20)(0.00 0.00 0.00)\n",
             "/Map/Tile_1/WallRight at (5.90 1.00 3.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(0.20 2.00 6.00)(0.00 0.00 0.00)\n",
             "/Map/Tile_1/WallDown at (3.00 1.00 0.10) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(6.00 2.00 0.20)(0.00 0.00 0.00)\n",
             "/Map/Tile_1/WallLeft at (0.10 1.00 3.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(0.20 2.00 6.00)(0.00 0.00 0.00)\n",
             "/Map/Tile_5/WallUp at (11.90 1.00 9.00) turn (0.00 90.00 0.00) engine::Transform engine::BoxCollider(6.00 2.00 0.20)(0.00 0.00 0.00)\n",
             "/Map/GroundWest at (9.00 -0.50 6.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(18.00 1.00 12.00)(0.00 0.00 0.00)\n",
             "/Map/GroundEast at (33.00 -0.50 6.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(18.00 1.00 12.00)(0.00 0.00 0.00)\n",
             "/Map/Bridge at (21.00 -0.50 3.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(6.00 1.00 2.00)(0.00 0.00 0.00)\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    // The dump names the surface but not its settings, so the radius is read directly. The boxes
    // above also fit together: west covers x 0 to 18, the bridge 18 to 24 and east 24 to 42, all
    // with their top at y = 0.
    EXPECT_EQ(built->surface->settings.agentRadius, 0.3f);
}

// Covers the whole game object rather than the map alone: its managers, its player and the
// joystick, and then that the road takes over this very game.
TEST_F(SurvivalSceneTest, TheSceneHoldsTheAdventureGameWithThePlayerAtTheStart) {
    Connect();
    AdventureGame* game = SurvivalScene::Create();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGameObject()->Name(), "SurvivalScene");
    ASSERT_NE(game->mapEntity, nullptr);
    // The creator and the game have to point at the same map, or one would build into a map the
    // other never reads.
    EXPECT_EQ(game->mapCreator->map, game->mapEntity);
    // The managers have unrelated types, so they are cast to const void* to fit into one list;
    // only their presence is checked.
    for (const void* manager : {static_cast<const void*>(game->mapManager), static_cast<const void*>(game->envManager),
                                static_cast<const void*>(game->eleManager), static_cast<const void*>(game->summonedManager),
                                static_cast<const void*>(game->exposureManager),
                                static_cast<const void*>(game->interactBubbleManager),
                                static_cast<const void*>(game->targetIndicatorController), static_cast<const void*>(game->gameCanvas)})
        EXPECT_NE(manager, nullptr);
    ASSERT_NE(game->roleManager, nullptr);
    CharacterPlayer* player = game->roleManager->player;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->id, SurvivalRoad::kPlayerId);
    // Compared as text with two decimals, so a tiny rounding error in the position does not fail
    // the test.
    EXPECT_EQ(V(player->GetTransform()->Position()), "(3.00 0.00 3.00)");
    EXPECT_EQ(player->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::MoveSpeed)], 4);
    ASSERT_NE(engine::Joystick::TryFind("Movement"), nullptr);

    // The road enters this game rather than building another.
    ASSERT_TRUE(road->EnterSurvival());
    // Compared by address, since a second game or player with equal data would be the wrong one.
    EXPECT_EQ(road->Game(), game);
    EXPECT_EQ(road->Player(), player);
    EXPECT_TRUE(game->Live());
    ASSERT_TRUE(game->Land());
    EXPECT_EQ(game->Land()->LandId, SurvivalScenario::kLandId);
}

// Description members of another shape than the scene takes keep their defaults: a point that is
// not three numbers is the origin, a text where a number belongs is ignored, an element without a
// kind is a plain element. A description that is not an object builds nothing.
TEST_F(SurvivalSceneTest, OddDescriptionMembersKeepTheirDefaults) {
    // Read before the path is redirected below; afterwards ResourcesPath would give the temporary
    // folder instead.
    const std::string real = engine::Paths::ResourcesPath();
    iotest::TempFolder folder;
    // The other resources are linked, so they load as usual. The description is left out because
    // it is written anew below, and writing through a link would change the packaged file itself.
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "CoreScene_Adventure.json")
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename().string());
    // Resets the path when the test ends, also when an ASSERT leaves it early. It is declared
    // after folder and so destroyed before it: the path no longer names the folder when that is
    // removed.
    struct Restore {
        ~Restore() { engine::Paths::SetResourcesPath(""); }
    } restore;
    engine::Paths::SetResourcesPath(folder.path());
    auto d = nlohmann::json::parse(engine::File::ReadAllText(real + "/CoreScene_Adventure.json"));
    // One odd member each: a pos with two numbers, a size with a text among its numbers, a yaw
    // given as text. The lines expected below show that one bad number drops the whole size to (0
    // 0 0), not just that axis.
    d["ground"][0]["pos"] = {9, -0.5};
    d["ground"][1]["size"] = {18, "1", 12};
    d["tiles"]["5"]["yaw"] = "90";
    // The land still has element 400; only its description goes. It must be built all the same, as
    // a plain element.
    d["elements"].erase("400");
    // An unknown member at the top is ignored with all it holds: the yaw of 45 inside it must not
    // reach the real tile 1, which keeps turn 0.
    d["extra"] = {{"pos", {1, 2, 3}}, {"tiles", {{"1", {{"yaw", 45}}}}}};
    engine::File::WriteAllText(folder / "CoreScene_Adventure.json", d.dump());
    Connect();
    MapEntity* built = SurvivalScene::BuildMap(SurvivalScenario::kLandId);
    ASSERT_NE(built, nullptr);
    const std::string dump = Dump(built);
    for (const char* line : {
             "/Map/GroundWest at (0.00 0.00 0.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(18.00 1.00 12.00)(0.00 0.00 0.00)\n",
             "/Map/GroundEast at (33.00 -0.50 6.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(0.00 0.00 0.00)(0.00 0.00 0.00)\n",
             "/Map/Bridge at (21.00 -0.50 3.00) turn (0.00 0.00 0.00) engine::Transform engine::BoxCollider(6.00 1.00 2.00)(0.00 0.00 0.00)\n",
             "/Map/Tile_5 at (9.00 0.00 9.00) turn (0.00 0.00 0.00) ",
             "/Map/Tile_1 at (3.00 0.00 3.00) turn (0.00 0.00 0.00) ",
             "/Map/Ele_401 at "})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    // The " at " after the name keeps children's lines from matching. The text is then cut at the
    // line end, so the checks below see only this object's own components.
    const size_t node = dump.find("/Map/Ele_400 at ");
    ASSERT_NE(node, std::string::npos) << dump;
    const std::string plain = dump.substr(node, dump.find('\n', node) - node);
    EXPECT_NE(plain.find("#400"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Gatherable"), std::string::npos) << plain;
    // A path going on below Ele_400 would mean it got child objects, which a plain element does
    // not have.
    EXPECT_EQ(dump.find("/Map/Ele_400/"), std::string::npos) << dump;

    // Valid JSON, but an array at the top. Refusing it must also leave no half-built map behind,
    // so the scene's root objects are counted before and after.
    engine::File::WriteAllText(folder / "CoreScene_Adventure.json", "[1, 2, 3]");
    const int roots = engine::SceneManager::GetActiveScene().RootCount();
    EXPECT_EQ(SurvivalScene::BuildMap(SurvivalScenario::kLandId), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), roots);
}

// For a land id with no configuration the result is null, and the unchanged root count shows that
// no object was created on the way.
TEST_F(SurvivalSceneTest, ALandWithoutConfigurationBuildsNothing) {
    Connect();
    const int roots = engine::SceneManager::GetActiveScene().RootCount();
    EXPECT_EQ(SurvivalScene::BuildMap(99), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), roots);
}

}  // namespace
