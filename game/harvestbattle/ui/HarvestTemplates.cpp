/*
 * Builds the harvest scene's objects in code and registers the builders under template names.
 * HarvestTemplates::Register is the way in: it gathers the crops from the maps' tables, parses
 * each map's layout and hands over the Build functions as recipes, which fill in the root object
 * they are given. The recipes lean on small helpers that make a child, set a layer or wrap a
 * pointer. A later call returns early while all that the last complete pass registered is still
 * there. Positions set here matter beyond looks, because the view manager pairs the map's objects
 * with the battle's field by position.
 */
#include "game/harvestbattle/ui/HarvestTemplates.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/io/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CameraKit.h"
#include "game/harvestbattle/CsvDataModelLoader.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/HarvestField.h"
#include "game/harvestbattle/HarvestProps.h"
#include "game/race/TurboCharacterManager.h"
#include "game/survival/PlantActionBase.h"
#include "game/harvestbattle/ui/CharacterHarvester.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Json = nlohmann::json;

constexpr int32_t kAreaCount = 54;
// Cell centres 1.5 apart, set evenly about the area's middle; crossed with themselves they give
// the 16 cells of an area. HarvestViewMgr::BindCells finds a field cell's object within 0.01 of
// its position, so a change here must go together with the field's own cell positions.
constexpr float kCellOffsets[4] = {-2.25f, -0.75f, 0.75f, 2.25f};

// The position is relative to the direct parent, not the root: the Blade under Scroll is made at
// zero and still stands 1.2 ahead of the harvester, through Scroll's own offset.
GameObject* Child(GameObject& parent, const char* name, Vector3 at = {}, bool active = true) {
    GameObject* go = GameObject::Create(name, parent.GetTransform());
    go->GetTransform()->SetLocalPosition(at);
    if (!active) go->SetActive(false);
    return go;
}

void OnLayer(GameObject& go, const char* layer) {
    const int32_t l = engine::LayerMask::NameToLayer(layer);
    // A negative index is not applied; the object then keeps the layer it has.
    if (l >= 0) go.SetLayer(l);
}

// Deduces the type from the pointer, so that the many assignments below need not spell it out.
template <class T>
engine::Ref<T> RefTo(T* t) {
    return engine::Ref<T>(t);
}

// A bare marker on the parent's x axis. The callers make them in pairs at mirrored x, -1 for the
// left and 1 for the right.
engine::Ref<engine::Transform> Point(GameObject& parent, const char* name, float x) {
    return RefTo(Child(parent, name, {x, 0, 0})->GetTransform());
}

// The plate over a harvester: its name, the level bar, the map share and the level-up text (at
// rest at scale zero) flying to its target; it faces the world camera.
HarvesterUIView* BuildNamePlate(GameObject& plate) {
    plate.AddComponent<engine::ui::Canvas>();
    plate.AddComponent<LookAtCamera>();
    auto* ui = plate.AddComponent<HarvesterUIView>();
    ui->playerName = RefTo(Child(plate, "PlayerName", {0, 0.4f, 0})->AddComponent<engine::ui::Text>());
    auto* bar = Child(plate, "Lv")->AddComponent<engine::ui::Image>();
    bar->fillAmount = 0;
    ui->lv = RefTo(bar);
    ui->percentText = RefTo(Child(plate, "PercentText", {0, -0.4f, 0})->AddComponent<engine::ui::Text>());
    GameObject* levelUp = Child(plate, "LvUpEffect");
    levelUp->GetTransform()->SetLocalScale({0, 0, 0});
    ui->lvUpEffect = RefTo(levelUp->AddComponent<engine::ui::Text>());
    ui->effectTarget = RefTo(Child(plate, "EffectTarget", {0, 1, 0})->AddComponent<engine::ui::RectTransform>());
    // One material for each bar sprite, which keeps this list as long as kBarSprites.
    for (size_t i = 0; i < HarvestConstants::kBarSprites.size(); ++i) ui->fontMaterial.push_back(std::make_shared<engine::Material>());
    return ui;
}

// Player and AI harvesters share one build. They differ in the joystick name, the layer of the
// head and the character component at the end; everything between is the same for both.
void BuildHarvester(GameObject& root, bool ai) {
    auto* input = root.AddComponent<engine::InputReader>();
    if (!ai) input->joystickName = "Movement";
    auto* body = root.AddComponent<engine::Rigidbody>();
    // Kinematic, so that physics does not push the body about. HarvestViewMgr::SpawnFollowing
    // clears this when the views are to drive the battle.
    body->isKinematic = true;
    auto* manager = root.AddComponent<TurboCharacterManager>();
    manager->input = RefTo(input);
    // The field's turn rate (240 degrees a second): a harvester cannot wheel into its own train.
    manager->maxTurnAngle = HarvestField::kTurnRate * 0.02f;
    auto* view = root.AddComponent<HarvesterView>();
    view->skinMeshList.push_back(RefTo(Child(root, "Body")->AddComponent<engine::Renderer>()));
    // The effects are made switched off, so a new harvester shows none of them until it is asked
    // to.
    view->waveEffect = RefTo(Child(root, "Wave", {}, false));
    view->shieldEffect = RefTo(Child(root, "Shield", {}, false));
    view->speedUpEffect = RefTo(Child(root, "SpeedUp", {}, false));

    GameObject* head = Child(root, "Head");
    // An AI head shares the layer "Harvester" with the trailers, while the player's head has one
    // of its own; the AI brain's mask below therefore names both.
    OnLayer(*head, ai ? "Harvester" : "Player");
    auto* headView = head->AddComponent<HarvesterHeadView>();
    headView->_Harvest_1 = RefTo(Child(*head, "_Harvest_1", {0, HarvesterHeadView::kMarkerLow, 0}));
    auto* headCollider = head->AddComponent<engine::SphereCollider>();
    // A trigger reports overlaps without pushing the bodies apart, and the same holds for the
    // blades and trailers below.
    headCollider->isTrigger = true;
    headCollider->radius = 0.6f;
    view->headView = RefTo(headView);
    view->harvesterUIView = RefTo(BuildNamePlate(*Child(root, "NamePlate", {0, 2.5f, 0})));

    // The reel and the gear further down both stand 1.2 ahead of the root, so changing blades does
    // not shift where the harvester cuts.
    GameObject* scrollObject = Child(root, "Scroll", {0, 0, 1.2f});
    auto* scroll = scrollObject->AddComponent<HarvesterScrollView>();
    scroll->blade = RefTo(Child(*scrollObject, "Blade"));
    scroll->axis = RefTo(Child(*scrollObject, "Axis")->GetTransform());
    scroll->middleFrame = RefTo(Child(*scrollObject, "MiddleFrame")->GetTransform());
    scroll->leftFrame = Point(*scrollObject, "LeftFrame", -1);
    scroll->rightFrame = Point(*scrollObject, "RightFrame", 1);
    // These points hang under the middle frame and the axis, so they move and turn with them. Both
    // parents have to be made before these lines read them.
    scroll->leftFramePoint = Point(*scroll->middleFrame->GetGameObject(), "LeftFramePoint", -1);
    scroll->rightFramePoint = Point(*scroll->middleFrame->GetGameObject(), "RightFramePoint", 1);
    scroll->leftPoint = Point(*scroll->axis->GetGameObject(), "LeftPoint", -1);
    scroll->rightPoint = Point(*scroll->axis->GetGameObject(), "RightPoint", 1);
    scroll->leftRound = Point(*scrollObject, "LeftRound", -1);
    scroll->rightRound = Point(*scrollObject, "RightRound", 1);
    auto* reelCollider = scroll->blade->AddComponent<engine::BoxCollider>();
    reelCollider->isTrigger = true;
    reelCollider->size = {2, 1, 2};
    view->scrollView = RefTo(scroll);

    GameObject* gearObject = Child(root, "Gear", {0, 0, 1.2f});
    auto* gear = gearObject->AddComponent<HarvesterGearView>();
    // The gear's blade starts switched off while the reel's starts on, so only one of the two
    // cutting triggers is live at first. The gear's box is also wider, 2.5 against 2.
    GameObject* gearBlade = Child(*gearObject, "Blade", {}, false);
    auto* gearCollider = gearBlade->AddComponent<engine::BoxCollider>();
    gearCollider->isTrigger = true;
    gearCollider->size = {2.5f, 1, 2};
    gear->blade = RefTo(gearBlade);
    view->gearView = RefTo(gear);

    GameObject* front = Child(root, "Front", {0, 0.5f, 1.5f});
    auto* detector = front->AddComponent<HarvesterDetector>();
    // The whiskers look for walls only; other harvesters are the business of the AI brain's own
    // mask.
    detector->hitLayer = engine::LayerMask::GetMask({"TileWall"});
    // Half a unit to each side of a point 1.5 ahead of the root, so the two whiskers start one
    // unit apart.
    detector->leftPoint = Point(*front, "LeftWhisker", -0.5f);
    detector->rightPoint = Point(*front, "RightWhisker", 0.5f);

    CharacterHarvester* character = nullptr;
    if (ai) {
        auto* brain = root.AddComponent<CharacterHarvesterAi>();
        brain->hitLayer = engine::LayerMask::GetMask({"Harvester", "Player"});
        character = brain;
    } else {
        character = root.AddComponent<CharacterHarvesterPlayer>();
    }
    // Both kinds of character receive their controller and detector through the common base, so
    // neither branch above may leave the pointer null.
    character->manager = RefTo(manager);
    character->harvesterDetector = RefTo(detector);
}

void BuildTrailer(GameObject& root) {
    OnLayer(root, "Harvester");
    auto* body = root.AddComponent<HarvesterBodyView>();
    GameObject* mesh = Child(root, "Mesh");
    body->mesh = RefTo(mesh);
    body->skinMeshList.push_back(RefTo(mesh->AddComponent<engine::Renderer>()));
    body->resRoot = RefTo(Child(root, "ResRoot", {0, 0.6f, 0})->GetTransform());
    body->waveEffect = RefTo(Child(root, "Wave", {}, false));
    // Short enough that a trailer swelling in its pulse (1.5 times) stays clear of its own head
    // 1.5 units ahead of it.
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    // At 1.5 times its size the box is 1.2 long and reaches 0.6 forward. With the head's trigger
    // radius of 0.6 that comes to 1.2, less than the 1.5 between them, so lengthening either one
    // eats into a margin of 0.3.
    collider->size = {1, 1, 0.8f};
}

void BuildPile(GameObject& root) {
    auto* pile = root.AddComponent<HarvestPlantView>();
    // Outline and explosion exist from the start but switched off, so a fresh pile shows neither.
    pile->outline = RefTo(Child(root, "Outline", {}, false));
    pile->explosionObj = RefTo(Child(root, "Explosion", {}, false));
}

// A one-shot effect: its particles.
void BuildEffect(GameObject& root) { root.AddComponent<engine::ParticleSystem>(); }

// A crop of the field: its mesh under the growth-look component.
void BuildPlant(GameObject& root) {
    root.AddComponent<PlantMatureBase>();
    Child(root, "Mesh")->AddComponent<engine::Renderer>();
}

// The reborn tip: the window's fill and the spinning ring, facing the camera.
void BuildRebornTip(GameObject& root) {
    root.AddComponent<engine::ui::Canvas>();
    auto* tip = root.AddComponent<RebornCanvas>();
    tip->lookAtCamera = RefTo(root.AddComponent<LookAtCamera>());
    auto* fill = Child(root, "Progress")->AddComponent<engine::ui::Image>();
    // Starts full. While the tip is shown, HarvestViewMgr::SyncCells overwrites this with the
    // area's own fill.
    fill->fillAmount = 1;
    tip->progress = RefTo(fill);
    tip->rotate = RefTo(Child(root, "Rotate")->AddComponent<engine::ui::RectTransform>());
}

// Makes an area of the given kind from one layout entry. Fields left out fall back to defaults:
// {"x": 3} gives an area at (3, 0, 0), 6 wide and 12.5 long. The entry must be a JSON object,
// because value throws on anything else, and the callers check that first.
template <class Area>
Area* AreaAt(GameObject& parent, const char* name, const Json& j) {
    GameObject* go = Child(parent, name, {j.value("x", 0.0f), 0, j.value("z", 0.0f)});
    auto* area = go->AddComponent<Area>();
    area->rectangleWidth = j.value("width", 6.0f);
    area->rectangleLength = j.value("length", 12.5f);
    return area;
}

// Fills in a map from its layout, which must be an object; Register checks that before it
// registers the recipe. A section that is left out reads as an empty array, and entries that are
// not objects are skipped, so a sparse layout still gives a map with all its areas and cells.
void BuildMap(GameObject& root, const Json& layout) {
    auto* map = root.AddComponent<HarvestMapView>();
    GameObject* blockObject = Child(root, "Block");
    auto* block = blockObject->AddComponent<HarvestBlockView>();
    // Area ids start at 1. Their places come from the map component, which is why it is added
    // before anything else.
    for (int32_t id = 1; id <= kAreaCount; ++id) {
        GameObject* areaObject = Child(*blockObject, "Area", map->CellPosition(id));
        auto* area = areaObject->AddComponent<HarvestAreaTrigger>();
        // The x offset is the outer loop, so the cells are listed column by column: index 0 is at
        // (-2.25, -2.25), index 1 at (-2.25, -0.75) and index 4 at (-0.75, -2.25).
        for (float ox : kCellOffsets)
            for (float oz : kCellOffsets) {
                GameObject* cell = Child(*areaObject, "Cell", {ox, 0, oz});
                cell->AddComponent<HarvestCellView>()->farmLand = RefTo(cell->GetTransform());
                area->cellViews.push_back(RefTo(cell->GetTransform()));
            }
        block->areaTriggers.push_back(RefTo(area));
    }
    map->blockView = RefTo(block);
    for (const auto& j : layout.value("water", Json::array()))
        if (j.is_object()) map->waterAreas.push_back(RefTo(AreaAt<HarvestWaterArea>(root, "Water", j)));
    for (const auto& j : layout.value("reborn", Json::array()))
        if (j.is_object()) map->rebornAreas.push_back(RefTo(AreaAt<HarvestRebornArea>(root, "Reborn", j)));
    for (const auto& pair : layout.value("teleports", Json::array())) {
        if (!pair.is_object()) continue;
        // Fresh for each pair. An end that the layout lacks stays null, and the other end is still
        // made, just without an opposite.
        HarvestTransPoint* ends[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            const char* end = i == 0 ? "a" : "b";
            if (!pair.contains(end) || !pair[end].is_object()) continue;
            auto* point = AreaAt<HarvestTransPoint>(root, "Transfer", pair[end]);
            // Colour 1 is yellow; any other number, or none, is blue.
            point->TransPointColor = pair.value("color", 0) == 1 ? TransferColor::Yellow : TransferColor::Blue;
            point->timeRandomEnable = pair.value("toggles", true);
            auto* trigger = point->GetGameObject()->AddComponent<engine::BoxCollider>();
            trigger->isTrigger = true;
            // The trigger covers the same rectangle as the area, width along x and length along z,
            // so both follow the layout's numbers.
            trigger->size = {point->rectangleWidth, 1, point->rectangleLength};
            point->transferAlert = RefTo(Child(*point->GetGameObject(), "TransferAlert")->AddComponent<engine::ParticleSystem>());
            ends[i] = point;
            map->transferPoints.push_back(RefTo(point));
        }
        // The ends can refer to each other only once both have been made, hence after the inner
        // loop.
        if (ends[0] && ends[1]) {
            ends[0]->oppositePoint = RefTo(ends[1]);
            ends[1]->oppositePoint = RefTo(ends[0]);
        }
    }
    for (const auto& j : layout.value("spawns", Json::array())) {
        if (!j.is_object()) continue;
        GameObject* spawn = Child(root, "Spawn", {j.value("x", 0.0f), 0, j.value("z", 0.0f)});
        const Vector3 forward{j.value("fx", 0.0f), 0, j.value("fz", 1.0f)};
        // A zero vector gives no direction to look in, so an entry with fx and fz both 0 leaves
        // the spawn point's rotation as it is. An entry without either faces along positive z.
        if (forward.sqrMagnitude() > 0) spawn->GetTransform()->SetRotation(engine::Quaternion::LookRotation(forward));
        map->actorSpawnPoints.push_back(RefTo(spawn->GetTransform()));
    }
    // The view manager looks these points up by position when the field puts a prop down, with a
    // tolerance of 0.01, so the layout has to agree with the field's prop points.
    for (const auto& j : layout.value("props", Json::array()))
        if (j.is_object())
            map->harvestPropPoints.push_back(
                RefTo(Child(root, "PropPoint", {j.value("x", 0.0f), 0, j.value("z", 0.0f)})->AddComponent<HarvestPropPoint>()));
}

// A name that is already registered keeps its first recipe; the new one is dropped.
void RegisterOnce(const std::string& name, engine::Template::Recipe recipe) {
    if (!engine::Template::IsRegistered(name)) engine::Template::Register(name, std::move(recipe));
}

}  // namespace

// A prop on the field: its trigger and a billboard facing the world camera.
void BuildProp(GameObject& root) {
    auto* trigger = root.AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1.5f, 1, 1.5f};
    Child(root, "Billboard", {0, 1, 0})->AddComponent<LookAtCamera>();
}

int HarvestTemplates::Register() {
    // Every battle asks: while all that the last full pass registered still is, the tables and
    // layouts are not read again.
    static std::vector<std::string> registered;
    static int registeredMaps = 0;
    // all_of is true for an empty list, so emptiness is tested apart: otherwise the very first
    // call would take the short way and report 0 maps.
    if (!registered.empty() && std::all_of(registered.begin(), registered.end(), [](const std::string& name) {
            return engine::Template::IsRegistered(name);
        })) {
        // The short way skips the map tables and layouts but still asks for the prop table, as the
        // full pass does.
        PropTable::EnsureLoaded();
        return registeredMaps;
    }
    std::vector<std::string> names;
    // Notes the name even when the template was there already, so that the list covers the whole
    // pass and the test at the top can check all of it.
    auto once = [&names](const std::string& name, engine::Template::Recipe recipe) {
        RegisterOnce(name, std::move(recipe));
        names.push_back(name);
    };
    once("player_Harvester", [](GameObject& root) { BuildHarvester(root, false); });
    once("ai_Harvester", [](GameObject& root) { BuildHarvester(root, true); });
    once(HarvesterView::kTrailerTemplate, BuildTrailer);
    int maps = 0;
    // A set, because several maps may grow the same crop.
    std::set<int32_t> crops;
    for (int32_t n = 1; n <= HarvestConstants::kMapCount; ++n) {
        // Crops are gathered before the layout is looked at, so a map whose layout cannot be read
        // still contributes the templates of its crops.
        for (const auto& [id, row] : CsvDataModelLoader::LoadHarvestMap(n)) crops.insert(row.ResType);
        const std::string name = HarvestConstants::kMapPrefix + std::to_string(n);
        auto text = engine::Resources::LoadText("HarvestMap/" + name);
        // With exceptions turned off, a malformed text gives a discarded value instead of
        // throwing. That value and the null used when there is no text both fail the object test
        // below.
        Json layout = text ? Json::parse(*text, nullptr, false) : Json();
        if (!layout.is_object()) {
            engine::Log::Error("harvest: map layout HarvestMap/" + name + " is missing or malformed; no map template");
            continue;
        }
        // The recipe holds its own copy of the layout, since it may run long after this loop's
        // variable has gone.
        once(name, [layout](GameObject& root) { BuildMap(root, layout); });
        ++maps;
    }
    // Types of zero or below get no templates; the field's empty cells likewise carry type 0.
    for (int32_t crop : crops)
        if (crop > 0) {
            once(HarvesterBodyView::kPilePrefix + std::to_string(crop), BuildPile);
            once(HarvestCellView::MatureTemplate(crop), BuildPlant);
            once(HarvestCellView::SeedlingTemplate(crop), BuildPlant);
        }
    once(RebornCanvas::kTemplate, BuildRebornTip);
    once(HarvesterHeadView::kExplodeTemplate, BuildEffect);
    for (const char* colour : {"Blue", "Yellow"}) {
        // Together with the next line this makes four names: the plain effect and the glow, each
        // in Blue and Yellow.
        once(std::string("Harvest_VFX_Transfer_") + colour, BuildEffect);
        once(std::string("Harvest_VFX_Transfer_Glow_") + colour, BuildEffect);
    }
    PropTable::EnsureLoaded();
    // Props that share a model meet the same name again, which RegisterOnce lets pass without a
    // second registration.
    for (const auto& [id, prop] : PropTable::Rows())
        if (!prop.Model.empty()) once(prop.Model, BuildProp);
    // A map without its layout is looked for again next time.
    if (maps == HarvestConstants::kMapCount) {
        registered = std::move(names);
        registeredMaps = maps;
    } else {
        // An empty list sends the next call through the full pass again. Templates that this pass
        // did register are kept.
        registered.clear();
    }
    return maps;
}
