/*
 * Builds the playable scene from two sources: the land registry gives tiles and elements with
 * their positions, and a JSON description adds yaws, kinds, ground boxes, field groups, plot
 * operations and the player. Create first has BuildMap merge both into a Layout and turn that into
 * objects under one map object, then has CreateGame add the player and a root object with the
 * managers. The parsed description is cached by its text and passed from the map step to the
 * player step through entryDescription, so the two steps agree.
 */
#include "game/survival/ui/SurvivalScene.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/io/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/exposure/ExposureManager.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/HomelandSceneViews.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/kit/DescriptionPath.h"
#include "game/storage/StorageScreens.h"
#include "game/storage/WareHouseButtonInfo.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CropResProgressEntity.h"
#include "game/survival/CropViews.h"
#include "game/survival/ElementManager.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/MapEntity.h"
#include "game/survival/MapManager.h"
#include "game/survival/StorageStateSwitcher.h"
#include "game/survival/SummonedManager.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/TileEntity.h"
#include "game/survival/TriggerRelay.h"
#include "game/survival/ui/BuildingStorage.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "model/LandConfig.h"

namespace {

using Json = nlohmann::json;

// The side of a square tile in world units; the edge walls are placed from it.
constexpr float kTileSize = 6;
constexpr int32_t kAdventureLand = 1;

engine::Vector3 Scaled(const std::vector<float>& p, float scale) {
    if (p.size() != 3) return {};
    return {p[0] * scale, p[1] * scale, p[2] * scale};
}

// What the scene description gives, read straight from its text (no document tree).
struct Description {
    // Keyed by the land registry's ids. A tile without an entry gets yaw 0, and an element without
    // a kind gets a plain view.
    engine::Dictionary<int32_t, float> tileYaw;
    engine::Dictionary<int32_t, std::string> kinds;
    std::vector<SurvivalScene::Layout::Box> ground;
    std::vector<int32_t> fieldGroups;
    std::vector<FarmOperateType> plotOperations;
    struct Player {
        int32_t id = 0;
        engine::Vector3 pos;
        float moveSpeed = 0, attackSpeed = 0, harvestCoefficient = 0;
    } player;
};

// Reads the members the scene uses; others are skipped. A point is an array of three numbers,
// anything else is the origin; a value of another type than the member's keeps its default.
class DescriptionReader : public nlohmann::json_sax<Json> {
public:
    // Fills the caller's description as the text is read, so after a failed read it may hold part
    // of the data and should be dropped.
    explicit DescriptionReader(Description& d) : d_(d) {}

    // Even an unused value is reported to the path, which keeps track of where the reader stands.
    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Number(v); }
    bool string(string_t& v) override {
        path_.Enter(false);
        // The depth counts the open containers. In {"elements": {"12": {"kind": "plot"}}} the
        // string is met at depth 3 with the keys elements, 12 and kind, so kinds gets "plot" under
        // 12. A key that is not a number is skipped.
        if (path_.Depth() == 3 && Key(0) == "elements" && Key(2) == "kind") {
            if (int32_t id; Id(Key(1), id)) d_.kinds.Set(id, v);
        } else if (path_.Depth() == 3 && Key(0) == "ground" && Key(2) == "name" && !d_.ground.empty()) {
            d_.ground.back().name = v;
        }
        return true;
    }
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override {
        path_.Enter(false);
        // The path still shows the parent here, because Push comes after. Depth 0 is therefore the
        // outermost value, and a text such as [1], though valid JSON, never sets root_ and makes
        // Read fail.
        if (path_.Depth() == 0) root_ = true;
        else if (path_.Depth() == 2 && Key(0) == "ground") d_.ground.push_back({"Ground", {}, {}});
        path_.Push(false);
        return true;
    }
    bool key(string_t& k) override {
        path_.SetKey(k);
        return true;
    }
    bool end_object() override {
        path_.Pop();
        return true;
    }
    bool start_array(std::size_t) override {
        path_.Enter(false);
        // Asked before Push, since Point matches the path of the member that holds the array, not
        // of the array itself.
        if (engine::Vector3* p = Point()) {
            point_ = p;
            path_.BeginPoint();
        }
        path_.Push(true);
        return true;
    }
    bool end_array() override {
        // Three numbers are stored and anything else, such as [1, 2], becomes the origin. Clearing
        // point_ sends the numbers that follow back to the ordinary members.
        if (point_ && path_.InPoint()) {
            const auto read = path_.EndPoint();
            *point_ = read.ok && read.numbers == 3 ? read.value : engine::Vector3{};
            point_ = nullptr;
        }
        path_.Pop();
        return true;
    }
    // Returning false makes the parse report failure to Read instead of throwing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // True when the text was one JSON object.
    bool Read(const std::string& text) { return Json::sax_parse(text, this) && root_; }

private:
    std::string_view Key(int level) const { return path_.Key(level); }
    // The whole text must be one int32: "12" passes, while "12a" stops early and an empty or too
    // large text fails. The id counts only when this returns true.
    static bool Id(std::string_view text, int32_t& id) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
    bool Scalar() {
        path_.Enter(false);
        return true;
    }
    // The point an array starting here fills, if any.
    engine::Vector3* Point() {
        const int depth = path_.Depth();
        // The pointer into ground stays valid while the array is read, because a box is added only
        // at depth 2 and the box's own arrays lie deeper.
        if (depth == 3 && Key(0) == "ground" && !d_.ground.empty()) {
            if (Key(2) == "pos") return &d_.ground.back().pos;
            if (Key(2) == "size") return &d_.ground.back().size;
        }
        if (depth == 2 && Key(0) == "player" && Key(1) == "pos") return &d_.player.pos;
        return nullptr;
    }
    bool Number(double v) {
        path_.Enter(true);
        const auto f = static_cast<float>(v);
        // Coordinates go to the open point only and are not matched against the members below.
        if (point_ && path_.InPoint()) {
            path_.PointNumber(f);
            return true;
        }
        const int depth = path_.Depth();
        // A yaw is found like a kind: {"tiles": {"7": {"yaw": 90}}} stores 90 under tile 7.
        if (depth == 3 && Key(0) == "tiles" && Key(2) == "yaw") {
            if (int32_t id; Id(Key(1), id)) d_.tileYaw.Set(id, f);
        } else if (depth == 2 && Key(0) == "fieldGroups" && path_.IsArray(1)) {
            // The array test tells a list entry from an object member at the same depth. The cast
            // drops a fraction, so 3.7 is read as 3.
            d_.fieldGroups.push_back(static_cast<int32_t>(v));
        } else if (depth == 2 && Key(0) == "plotOperateTypes" && path_.IsArray(1)) {
            d_.plotOperations.push_back(static_cast<FarmOperateType>(static_cast<int32_t>(v)));
        } else if (depth == 2 && Key(0) == "player") {
            const std::string_view k = Key(1);
            if (k == "id") d_.player.id = static_cast<int32_t>(v);
            else if (k == "moveSpeed") d_.player.moveSpeed = f;
            else if (k == "attackSpeed") d_.player.attackSpeed = f;
            else if (k == "harvestCoefficient") d_.player.harvestCoefficient = f;
        }
        return true;
    }

    Description& d_;
    DescriptionPath path_;
    bool root_ = false;
    engine::Vector3* point_ = nullptr;
};

// The description, read again only when its text changed; null (logged) when it is missing or
// not a JSON object.
const Description* LoadDescription() {
    static std::string lastText;
    static std::optional<Description> last;
    auto text = engine::Resources::LoadText(SurvivalScene::kDescription);
    if (!text) {
        engine::Log::Error(std::string("survival scene: no \"") + SurvivalScene::kDescription + "\" description");
        return nullptr;
    }
    // The text is loaded on each call but parsed only when it differs. The result points into
    // static storage that the function keeps, so callers must not free it.
    if (last && *text == lastText) return &*last;
    // Parsed into a fresh object, so a broken text returns null yet leaves the last good
    // description and its text in the cache.
    Description d;
    DescriptionReader reader(d);
    if (!reader.Read(*text)) {
        engine::Log::Error(std::string("survival scene: \"") + SurvivalScene::kDescription + "\" is not a JSON object");
        return nullptr;
    }
    // The new description takes over the same storage, so a pointer from an earlier call now shows
    // the new values.
    last = std::move(d);
    lastText = std::move(*text);
    return &*last;
}

// The description the map of the entry being built was made from, taken by its player.
const Description* entryDescription = nullptr;

engine::BoxCollider* Box(engine::GameObject* parent, engine::Vector3 local, engine::Vector3 size, const std::string& name,
                         bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    // The transform is not kept in world terms, so the offset set next is relative to the parent.
    // This is how the walls of a turned tile turn with it.
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
}

engine::Transform* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 local = {}) {
    auto* go = engine::GameObject::Create(name, parent->GetTransform());
    go->GetTransform()->SetLocalPosition(local);
    return go->GetTransform();
}

// A trigger volume on the element's own object that relays characters to its listeners.
void Trigger(engine::GameObject* go, engine::Vector3 size) {
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->size = size;
    // Raised by half its height so that the volume stands on the element's origin: a height of 2
    // covers 0 to 2 instead of -1 to 1.
    b->center = {0, size.y / 2, 0};
    b->isTrigger = true;
    go->AddComponent<TriggerRelay>();
}

EleEntity* ResourceNode(engine::GameObject* go, bool broken) {
    Trigger(go, {4, 2, 4});
    auto* node = go->AddComponent<CropResProgressEntity>();
    // Both looks end up in node->anim and differ in the parts they need: one has numbered produce
    // states, an empty state and an obstacle, the other has fruit slots, a drop point and a tree.
    if (broken) {
        auto* look = go->AddComponent<CropResProgressAnimBroken>();
        look->shakeRoot = Child(go, "Shake", {0, 1, 0});
        look->produceStates.reserve(3);
        for (int k = 1; k <= 3; ++k) look->produceStates.push_back(Child(go, "Produce_" + std::to_string(k)));
        look->emptyRoot = Child(go, "EmptyRoot");
        look->obsCollider = Box(go, {0, 1, 0}, {1, 2, 1}, "Obstacle");
        node->anim = look;
    } else {
        auto* look = go->AddComponent<CropResProgressAnimDrop>();
        look->fruitsRoot = Child(go, "Fruits", {0, 1.5f, 0});
        // Five slots centred on the root: k from 0 to 4 gives x of -0.6, -0.3, 0, 0.3 and 0.6.
        for (int k = 0; k < 5; ++k)
            Child(look->fruitsRoot->GetGameObject(), "Slot_" + std::to_string(k), {0.3f * static_cast<float>(k - 2), 0, 0.4f});
        look->fruitDropRoot = Child(go, "DropRoot", {0, 1, 0});
        look->treeRoot = Child(go, "Tree");
        node->anim = look;
    }
    auto* g = go->AddComponent<Gatherable>();
    g->harvest_tool = 703;
    g->harvest_anim = "Collection";
    auto* i = go->AddComponent<Interactable>();
    i->use_range = 1.5f;
    i->actions = {ActionBasic::Find<ActionGather>()};
    return node;
}

EleEntity* Warehouse(engine::GameObject* go) {
    Trigger(go, {3, 2, 3});
    auto* storage = go->AddComponent<BuildingStorage>();
    storage->triggerPoint = Child(go, "TriggerPoint", {0, 0, -1.5f})->GetGameObject();
    storage->headInfo = AddWarehouseHeadInfo(*Child(go, "HeadInfo", {0, 3, 0})->GetGameObject());
    engine::GameObject* states = Child(go, "States")->GetGameObject();
    storage->stateSwitcher = states->AddComponent<StorageStateSwitcher>();
    storage->stateSwitcher->stateSwitcherVMs.reserve(3);
    // The looks are stored in order of fill, so their index follows this list. All start hidden,
    // and nothing shows until one is activated.
    for (const char* look : {"Empty", "Half", "Full"}) {
        engine::GameObject* mesh = Child(states, look)->GetGameObject();
        mesh->SetActive(false);
        storage->stateSwitcher->stateSwitcherVMs.push_back({mesh, {}});
    }
    // Each pair ties a member of the switcher to the name of its child object, so one loop
    // creates, hides and assigns all three. Another marker needs only another pair.
    for (auto [field, name] : {std::pair{&StorageStateSwitcher::upgradeEffect, "UpgradeEffect"},
                               std::pair{&StorageStateSwitcher::upgradeRedDot, "UpgradeRedDot"},
                               std::pair{&StorageStateSwitcher::quickAssignRedDot, "QuickAssignRedDot"}}) {
        engine::GameObject* dot = Child(states, name)->GetGameObject();
        dot->SetActive(false);
        storage->stateSwitcher->*field = dot;
    }
    auto* buttons = Child(go, "ButtonInfo", {0, 2, 0})->GetGameObject()->AddComponent<WareHouseButtonInfo>();
    const char* names[] = {"Upgrade", "SlotOpt", "SpeedUp"};
    // The loop follows the component's own button slots, so names needs an entry for each slot, in
    // slot order.
    for (size_t k = 0; k < buttons->buttons.size(); ++k) {
        engine::Transform* holder = Child(buttons->GetGameObject(), names[k]);
        buttons->buttons[k] = engine::Ref<PointBubbleBase>(
            Child(holder->GetGameObject(), "Button")->GetGameObject()->AddComponent<PointBubbleBase>());
    }
    storage->buttonInfo = buttons;
    return storage;
}

}  // namespace

// An unknown or empty kind still gets a plain EleEntity. BuildMap writes the id through the result
// at once, so a new kind must return a view too.
EleEntity* SurvivalScene::AddElementView(engine::GameObject& go, const std::string& kind,
                                         const std::vector<FarmOperateType>& plotOperations) {
    if (kind == "plot") return CropViews::AddPlot(go, plotOperations);
    if (kind == "node_broken" || kind == "node_drop") return ResourceNode(&go, kind == "node_broken");
    if (kind == "warehouse") return Warehouse(&go);
    return go.AddComponent<EleEntity>();
}

MapEntity* SurvivalScene::BuildMap(int32_t landId) {
    std::shared_ptr<LandRegistry::LandInfo> land;
    // Without a configured land there is nothing to place, so the method logs and returns null
    // before it creates any object; a missing description below ends the same way.
    if (!LandRegistry::TryGetLandInfo(landId, land) || !land) {
        engine::Log::Error("survival scene: land " + std::to_string(landId) + " has no configuration");
        return nullptr;
    }
    const Description* d = LoadDescription();
    if (!d) return nullptr;
    // Left for CreatePlayer, which takes it and clears it, so that the player matches the map just
    // built.
    entryDescription = d;
    // A scale of zero or less counts as 1, since zero would put all tiles and elements on the
    // origin. With a scale of 2, a tile at (3, 0, 4) is placed at (6, 0, 8).
    const float scale = land->scaleFactor > 0 ? land->scaleFactor : 1.0f;
    Layout layout;
    layout.tiles.reserve(static_cast<size_t>(land->tileMap.Count()));
    for (const auto& [id, tile] : land->tileMap) {
        if (!tile) continue;
        const float* yaw = d->tileYaw.Find(id);
        layout.tiles.push_back({id, Scaled(tile->worldPos, scale), yaw ? *yaw : 0.0f});
    }
    layout.ground = d->ground;
    layout.plotOperations = d->plotOperations;
    // The player's own element is the character, which has no element view.
    const int32_t playerId = d->player.id;
    layout.elements.reserve(static_cast<size_t>(land->elementMap.Count()));
    for (const auto& [id, element] : land->elementMap) {
        // A player id of 0 means that the description names none, and then no element is left out
        // for it.
        if (!element || (playerId && id == playerId)) continue;
        const std::string* kind = d->kinds.Find(id);
        layout.elements.push_back({id, element->groupId, kind ? *kind : std::string(), Scaled(element->worldPos, scale)});
    }
    layout.fieldGroups = d->fieldGroups;
    return BuildMap(layout);
}

MapEntity* SurvivalScene::BuildMap(const Layout& layout) {
    // Loaded before any element is made, because a resource node looks up its gather action while
    // it is built.
    ActionBasic::LoadAll("Actions");
    auto* mapObject = engine::GameObject::Create("Map");
    auto* map = mapObject->AddComponent<MapEntity>();
    auto* surface = mapObject->AddComponent<engine::NavSurface>();
    surface->settings.agentRadius = 0.3f;
    map->surface = surface;
    map->tileEntities.reserve(layout.tiles.size());
    map->eleEntities.reserve(layout.elements.size());
    for (const Layout::Tile& tile : layout.tiles) {
        auto* go = engine::GameObject::Create("Tile_" + std::to_string(tile.id));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        go->GetTransform()->SetPosition(tile.pos);
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, tile.yaw, 0));
        auto* t = go->AddComponent<TileEntity>();
        t->id = tile.id;
        // 6 / 2 - 0.1 = 2.9 is the middle of a wall 0.2 thick, so its outer face lies exactly on
        // the tile's border at 3.
        constexpr float h = kTileSize / 2 - 0.1f;
        // The index in edgeWalls stands for the side, in the order up, right, down, left, so keep
        // the order when changing a wall.
        t->edgeWalls = {Box(go, {0, 1, h}, {kTileSize, 2, 0.2f}, "WallUp"), Box(go, {h, 1, 0}, {0.2f, 2, kTileSize}, "WallRight"),
                        Box(go, {0, 1, -h}, {kTileSize, 2, 0.2f}, "WallDown"), Box(go, {-h, 1, 0}, {0.2f, 2, kTileSize}, "WallLeft")};
        map->tileEntities.push_back(t);
    }
    // The ground: one box per island (no seams for the character to catch on) and the bridges
    // between them, which only walls separate.
    for (const Layout::Box& g : layout.ground) Box(mapObject, g.pos, g.size, g.name);
    // The grouped elements in one list, by group id and then in layout order.
    std::vector<std::pair<int32_t, EleEntity*>> members;
    members.reserve(layout.elements.size());
    for (const Layout::Element& element : layout.elements) {
        auto* go = engine::GameObject::Create("Ele_" + std::to_string(element.id));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        go->GetTransform()->SetPosition(element.pos);
        EleEntity* entity = AddElementView(*go, element.kind, layout.plotOperations);
        entity->id = element.id;
        map->eleEntities.push_back(entity);
        // Group 0 means ungrouped: such an element is in the map's list but in no group.
        if (element.group) members.emplace_back(element.group, entity);
    }
    // Stable, because a plain sort could shuffle the elements inside a group. Elements with groups
    // 3, 1, 3 become 1, 3, 3 with the two of group 3 in their old order.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t groups = 0;
    // Counts the places where a new group id starts, so 1, 3, 3 gives 2. The number is used only
    // to reserve space.
    for (size_t i = 0; i < members.size(); ++i) groups += i == 0 || members[i].first != members[i - 1].first;
    map->eleGroupEntities.reserve(map->eleGroupEntities.size() + groups);
    // Each pass takes one run of equal ids, from up to but not including to. For 1, 3, 3 the runs
    // are 0 to 1 and 1 to 3, and every run has at least one member, so the loop moves on.
    for (size_t from = 0, to = 0; from < members.size(); from = to) {
        const int32_t gid = members[from].first;
        while (to < members.size() && members[to].first == gid) ++to;
        auto* go = engine::GameObject::Create("Group_" + std::to_string(gid));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        ElementGroupEntity* group = nullptr;
        // Only a field group keeps a list of its members here; any other group gets just its id.
        // In both cases the elements stay children of the map object, not of the group.
        if (std::find(layout.fieldGroups.begin(), layout.fieldGroups.end(), gid) != layout.fieldGroups.end()) {
            group = CropViews::AddField(*go, 2);
            group->entities.reserve(to - from);
            for (size_t k = from; k < to; ++k) group->entities.push_back(members[k].second);
        } else {
            group = go->AddComponent<ElementGroupEntity>();
        }
        group->groupId = gid;
        map->eleGroupEntities.push_back(group);
    }
    return map;
}

CharacterPlayer* SurvivalScene::CreatePlayer() {
    // Taken and cleared in one step, so a player made later without a new map loads the
    // description itself instead of using an old pointer.
    const Description* description = std::exchange(entryDescription, nullptr);
    if (!description) description = LoadDescription();
    // Copied out of the cache. If no description can be loaded, the player is still made, with id
    // 0, at the origin and with zero attributes.
    const Description::Player player = description ? description->player : Description::Player{};
    auto* go = engine::GameObject::Create("Player");
    // Inactive until the components are added and the id is set, so activation finds a complete
    // player.
    go->SetActive(false);
    go->GetTransform()->SetPosition(player.pos);
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    // Half the height of 1.8, which puts the bottom of the capsule at the object's origin.
    cc->center = {0, 0.9f, 0};
    go->AddComponent<engine::CharacterMotor>()->movementThreshold = 0.1f;
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
    model->AddComponent<CharacterAnim>();
    auto* hand = engine::GameObject::Create("HandLeft", model->GetTransform());
    go->AddComponent<CharacterToolHolder>()->handLeft = hand->GetTransform();
    auto* det = engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>();
    det->sectorRadius = 1.5f;
    det->sectorAngle = 90;
    auto* character = go->AddComponent<CharacterPlayer>();
    character->id = player.id;
    go->SetActive(true);
    // These values are written after activation, so code that runs during activation cannot count
    // on them.
    auto& attrs = character->Data().BaseAttributes;
    attrs[static_cast<int32_t>(BasicAttr::MoveSpeed)] = player.moveSpeed;
    attrs[static_cast<int32_t>(BasicAttr::AttackSpeed)] = player.attackSpeed;
    attrs[static_cast<int32_t>(BasicAttr::HarvestCoefficient)] = player.harvestCoefficient;
    return character;
}

// Works for any Game that has the members assigned below. The body is in this source file, so each
// game type also needs an explicit instantiation after it.
template <class Game>
Game* SurvivalScene::CreateGame(MapEntity& map, const char* rootName, ScreenMaker screen) {
    // A joystick of this name that already exists is reused, so creating a game again does not add
    // a second one.
    if (!engine::Joystick::TryFind("Movement"))
        engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>()->joystickName = "Movement";
    // Made before the managers, because the role manager is given the player when it is added.
    CharacterPlayer* player = CreatePlayer();
    auto* root = engine::GameObject::Create(rootName);
    root->SetTag("SceneLifecycle");
    // The references are filled in after the component has been added, so nothing Game does while
    // it is being added can use them.
    auto* game = root->AddComponent<Game>();
    game->mapEntity = &map;
    game->mapCreator = root->AddComponent<MapCreator>();
    game->mapCreator->map = &map;
    game->mapManager = root->AddComponent<MapManager>();
    game->envManager = root->AddComponent<EnvironmentManager>();
    game->eleManager = root->AddComponent<ElementManager>();
    game->roleManager = AddRoleManager(*root, player);
    game->summonedManager = root->AddComponent<SummonedManager>();
    game->exposureManager = root->AddComponent<ExposureManager>();
    game->interactBubbleManager = root->AddComponent<InteractBubbleManager>();
    game->targetIndicatorController = root->AddComponent<TargetIndicatorController>();
    // The screen maker is optional and may return null; both cases fall back to a plain canvas, so
    // the game has one either way.
    game->gameCanvas = screen ? screen(*root) : nullptr;
    if (!game->gameCanvas) game->gameCanvas = root->AddComponent<CoreGameCanvas>();  // no screen's template
    return game;
}

// These lines make the linker find the two versions that other source files may call. A third game
// type needs its own line here.
template AdventureGame* SurvivalScene::CreateGame<AdventureGame>(MapEntity&, const char*, ScreenMaker);
template ActivityGame* SurvivalScene::CreateGame<ActivityGame>(MapEntity&, const char*, ScreenMaker);

// Returns null when the land or its description is missing, and in that case no player, joystick
// or root object is created.
AdventureGame* SurvivalScene::Create() {
    MapEntity* map = BuildMap(LandRegistry::CurrentLandId(kAdventureLand));
    return map ? CreateGame<AdventureGame>(*map, "SurvivalScene") : nullptr;
}
