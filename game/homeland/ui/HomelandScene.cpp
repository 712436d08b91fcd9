/*
 * Builds the homeland scene from a JSON description. DescriptionReader turns the text into plain
 * structs, RegisterFrom turns tiles, elements, groups and the like into named templates whose
 * recipes later create the objects, and Build puts the scene together: managers, map, home canvas,
 * cameras, perches and reactions. The templates must be registered first, because the map creator
 * receives their handles in MapAssetData, while perches, reactions, sun, water and the player
 * skin's name travel through file-level variables. Last() remembers the latest description, so an
 * unchanged one is not registered twice. Build is a coroutine with pauses; Create runs it without
 * them.
 */
#include "game/homeland/ui/HomelandScene.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/CharacterMesh.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ui/ExposureTemplates.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CropViews.h"
#include "game/survival/ui/ConstructionTopInfo.h"
#include "game/homeland/ui/BuildingWorkshop.h"
#include "game/animals/BuildingAnimalPen.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/homeland/CharacterSkinBuilder.h"
#include "game/wishing/ui/BuildingShellWishing.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/CropMovableEntity.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/survival/ui/ExchangeHouseTopInfo.h"
#include "game/survival/ExchangeEntity.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/homeland/ui/FarmGroupTopInfo.h"
#include "game/animals/ui/PenAnimal.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/items/RewardAnimator.h"
#include "game/items/ui/CollectItemTemplates.h"
#include "game/items/ui/ResGetTip.h"
#include "game/kit/DescriptionPath.h"
#include "game/kit/SceneCameras.h"
#include "game/kit/ViewCameraManager.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/PlantActionBase.h"
#include "game/survival/ElementManager.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/survival/ui/TileEntityUpgrade.h"
#include "game/survival/MapManager.h"
#include "game/survival/SummonedManager.h"
#include "game/survival/TileEntity.h"
#include "game/homeland/ModelAssets.h"
#include "game/birds/BirdPerches.h"
#include "game/survival/ui/DecorationEntity.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/survival/Interactable.h"
#include "game/survival/RandomArea.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/survival/EnvTriggers.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/birds/ui/BirdView.h"
#include "ui/widgets/ButtonNode.h"
#include "game/app/StagePause.h"

using Json = nlohmann::json;

namespace {
constexpr const char* kPlayerSkin = "homeland_player_skin";
constexpr const char* kExchangeRow = "ExchangeHouseTopItem";
constexpr const char* kSiteName = "building_upgrade_site";
constexpr const char* kFrameName = "tile_unlock_frame";

// A point as written: three numbers; anything else leaves it unset (its use's fallback).
using Point = std::optional<engine::Vector3>;

// What the description gives, read straight from its text (no document tree).
struct ElementDesc {
    std::string modelId, kind, focusCamera, craftingCamera, wishingCamera, ride, play, idle, stageClip;
    // Optional because the fallback depends on the kind: an unset trigger radius becomes 2.5 for a
    // building, 3 for a farm group, 1.5 for a fish pond and 1 for a movable crop. RegisterFrom
    // picks it when it prepares the recipe.
    std::optional<float> triggerRadius, widgetRadius;
    float cellSpacing = 1, tipRadius = 5;
    int levels = 1, resType = 0, cells = 16;
    Point triggerPoint, swimArea, landing;
    std::vector<int32_t> operateTypes, skins;
    std::vector<Point> points;
    // These record that the member was given at all, so an empty clip name can still be told from
    // an absent entry.
    bool propAnimation = false, hasStageClip = false;
};
struct ReactionDesc {
    std::string kind, name, down, rising, risingIdle, wave, stop;
    // True once a string was read for name, so that even an empty one wins over the kind as the
    // object's name.
    bool named = false;
    Point position;
    float radius = 2;
};
struct PerchDesc {
    std::string name = "Perches";
    Point position;
    float radius = 6;
    std::vector<Point> points;
};
struct GroupDesc {
    int type = 0;
    std::string name, kind;
    float iconHeight = 2;
};
struct CameraDesc {
    std::string path;
    float size = 10;
};
// The values here hold when a member is absent. DescriptionReader::Replace repeats the defaults of
// site and tileFrame, so a change to one of them has to be made in both places.
struct Description {
    std::string island = "island_entity";
    std::vector<std::string> tiles, birds, fish, roles;
    std::string siteName = kSiteName;
    float siteRadius = 2.5f, progressY = 120;
    std::string frameName = kFrameName;
    Point frameSize;
    std::vector<ElementDesc> elements;
    std::vector<ReactionDesc> reactions;
    std::vector<PerchDesc> perches;
    std::vector<GroupDesc> groups;
    std::vector<CameraDesc> cameras;
    std::string sun, water;
    std::shared_ptr<Json> player;  // the skin's description, when "player" is an object
};

// Reads the members the scene uses; others are skipped, a repeated member takes the later value
// and a value of another type than the member's keeps its default. The "player" entry is kept as
// its own small tree for the skin builder.
class DescriptionReader : public nlohmann::json_sax<Json> {
public:
    // The reader writes straight into the given description, which must outlive it; after a failed
    // Read it may be partly filled.
    explicit DescriptionReader(Description& d) : d_(d) {}
    // True when the text was one JSON object.
    bool Read(const std::string& text) { return Json::sax_parse(text, this) && root_; }

    // While skin_ is set, each event goes to it untouched and path_ stands still. Otherwise null,
    // booleans and binary values only pass through Enter, which still clears what they replace: a
    // null for tiles empties the list.
    bool null() override { return skin_ ? skin_->null() : Scalar(); }
    bool boolean(bool v) override { return skin_ ? skin_->boolean(v) : Scalar(); }
    bool number_integer(number_integer_t v) override { return skin_ ? skin_->number_integer(v) : Number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return skin_ ? skin_->number_unsigned(v) : Number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t& s) override { return skin_ ? skin_->number_float(v, s) : Number(v); }
    bool binary(binary_t& v) override { return skin_ ? skin_->binary(v) : Scalar(); }
    bool string(string_t& v) override {
        if (skin_) return skin_->string(v);
        // Enter must come first: it clears what a repeated member replaces and adds the list entry
        // that Text then fills.
        Enter(false);
        Text(v);
        return true;
    }
    bool key(string_t& k) override {
        if (skin_) return skin_->key(k);
        path_.SetKey(k);
        return true;
    }
    bool start_object(std::size_t n) override {
        // Nested objects and arrays of the player entry are counted, so that the closing bracket
        // which ends the entry itself can be told from inner ones.
        if (skin_) return ++skinDepth_, skin_->start_object(n);
        Enter(false);
        if (path_.Depth() == 0) {
            root_ = true;
        } else if (path_.Depth() == 1 && Key(0) == "player") {
            // The small tree is built in place inside the shared Json, so skin_ refers to it and
            // must not be used after d_.player is replaced. The path gets no Push for this object,
            // and accordingly Unskin does no Pop at its end.
            d_.player = std::make_shared<Json>();
            skin_.emplace(*d_.player, false);
            skinDepth_ = 1;
            return skin_->start_object(n);
        } else if (path_.Depth() == 2 && path_.IsArray(1)) {
            // Only an object opens an entry in these four lists, so other values in them add
            // nothing; elements instead get theirs in Enter, for a value of any type.
            const std::string_view list = Key(0);
            if (list == "reactions") d_.reactions.emplace_back();
            else if (list == "perches") d_.perches.emplace_back();
            else if (list == "groups") d_.groups.emplace_back();
            else if (list == "cameras") d_.cameras.emplace_back();
        } else if (ElementDesc* e = Element(3); e && Key(2) == "propAnimation") {
            // The object alone marks the animation as present; play and idle may stay empty, and a
            // string or number here leaves the flag off.
            e->propAnimation = true;
        }
        return Push(false);
    }
    bool end_object() override { return skin_ ? Unskin(skin_->end_object()) : Pop(); }
    bool start_array(std::size_t n) override {
        if (skin_) return ++skinDepth_, skin_->start_array(n);
        Enter(false);
        // An array can be a point or a plain list; for a point the target is kept in point_ until
        // the closing bracket, when the numbers gathered by path_ are written to it.
        if (Point* p = PointAt()) {
            point_ = p;
            path_.BeginPoint();
        }
        return Push(true);
    }
    bool end_array() override {
        if (skin_) return Unskin(skin_->end_array());
        // The point is written only now, as a whole: [1, 2, 3] becomes (1, 2, 3), while [1, 2] has
        // too few numbers and becomes nullopt, which also replaces a value read earlier for the
        // same member.
        if (point_ && path_.InPoint()) {
            const auto read = path_.EndPoint();
            *point_ = read.ok && read.numbers >= 3 ? Point(read.value) : std::nullopt;
            point_ = nullptr;
        }
        return Pop();
    }
    // Returning false ends the parse and makes sax_parse give false instead of throwing; Read then
    // refuses the text, as it does a lone array or number, for which root_ stays false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Level 0 is a member of the top object. For {"elements": [{"kind": "RoadEntity"}]} the string
    // arrives at depth 3, with elements as Key(0), the array at level 1 and kind as Key(2); the
    // depth checks below follow this count.
    std::string_view Key(int level) const { return path_.Key(level); }
    // The entry of the list `list` (an array at the top) a value at `depth` sits in, if any.
    template <class T>
    T* Entry(std::vector<T>& items, std::string_view list, int depth) {
        // The last item is the one being read, since entries are appended as they open. The empty
        // check matters for a list whose items did not open an entry, such as an array inside
        // reactions.
        return path_.Depth() == depth && depth <= DescriptionPath::kDepth && Key(0) == list && path_.IsArray(1) && !items.empty()
                   ? &items.back()
                   : nullptr;
    }
    ElementDesc* Element(int depth) { return Entry(d_.elements, "elements", depth); }

    // A value starts: the lists and parts it replaces are cleared, and a point counts it.
    void Enter(bool number) {
        path_.Enter(number);
        // At depth 1 a top member gets its value, so a second "tiles" empties what the first one
        // gave before its own items arrive.
        if (path_.Depth() == 1) Replace(Key(0));
        // Each item of elements gets an entry, even a bare number; such an entry has no kind, and
        // RegisterFrom skips it with a warning.
        if (path_.Depth() == 2 && path_.IsArray(1) && Key(0) == "elements") d_.elements.emplace_back();
        if (ElementDesc* e = Element(3)) {
            const std::string_view k = Key(2);
            // A repeated member of one element is treated like a repeated top member: its earlier
            // parts go, while a plain string or number is simply overwritten when the new one has
            // the right type.
            if (k == "propAnimation") e->propAnimation = false, e->play.clear(), e->idle.clear();
            else if (k == "stageClip") e->hasStageClip = false;
            else if (k == "operateTypes") e->operateTypes.clear();
            else if (k == "skins") e->skins.clear();
            else if (k == "points") e->points.clear();
        }
        if (PerchDesc* p = Entry(d_.perches, "perches", 3); p && Key(2) == "points") p->points.clear();
        // An item of points always takes a place, unset until a valid array fills it. Later code
        // numbers the points by position, so a bad item must not shift those after it.
        if (std::vector<Point>* points = Points()) points->emplace_back();
    }
    void Replace(std::string_view member) {
        if (member == "tiles") d_.tiles.clear();
        else if (member == "birds") d_.birds.clear();
        else if (member == "fish") d_.fish.clear();
        else if (member == "roles") d_.roles.clear();
        else if (member == "elements") d_.elements.clear();
        else if (member == "reactions") d_.reactions.clear();
        else if (member == "perches") d_.perches.clear();
        else if (member == "groups") d_.groups.clear();
        else if (member == "cameras") d_.cameras.clear();
        else if (member == "player") d_.player = nullptr;
        else if (member == "environment") d_.sun.clear(), d_.water.clear();
        else if (member == "tileFrame") d_.frameName = kFrameName, d_.frameSize.reset();
        else if (member == "site") d_.siteName = kSiteName, d_.siteRadius = 2.5f, d_.progressY = 120;
    }
    // The points list (of an element or a perch) whose item starts at this depth, if any.
    std::vector<Point>* Points() {
        // Depth 4 means inside the points array but before the item's own bracket, so for [[1, 0,
        // 0]] this holds at the inner bracket and no longer at its numbers, which arrive at depth
        // 5.
        if (path_.Depth() != 4 || Key(2) != "points" || !path_.IsArray(3)) return nullptr;
        if (ElementDesc* e = Entry(d_.elements, "elements", 4)) return &e->points;
        if (PerchDesc* p = Entry(d_.perches, "perches", 4)) return &p->points;
        return nullptr;
    }
    // The point an array starting here fills, if any.
    Point* PointAt() {
        // The returned pointer leads into the description, often into one of its vectors. It stays
        // good until the array closes, because nothing is appended to those vectors while the
        // numbers of a point are read.
        if (path_.Depth() == 2 && Key(0) == "tileFrame" && Key(1) == "triggerSize") return &d_.frameSize;
        if (ElementDesc* e = Element(3)) {
            const std::string_view k = Key(2);
            if (k == "triggerPoint") return &e->triggerPoint;
            if (k == "swimArea") return &e->swimArea;
            if (k == "landing") return &e->landing;
        }
        if (ReactionDesc* r = Entry(d_.reactions, "reactions", 3); r && Key(2) == "position") return &r->position;
        if (PerchDesc* p = Entry(d_.perches, "perches", 3); p && Key(2) == "position") return &p->position;
        if (std::vector<Point>* points = Points(); points && !points->empty()) return &points->back();
        return nullptr;
    }
    bool Push(bool array) {
        path_.Push(array);
        return true;
    }
    bool Pop() {
        path_.Pop();
        return true;
    }
    bool Unskin(bool ok) {
        // skinDepth_ starts at 1 for the player object: {"a": {}} goes 1, 2, 1, 0, and at 0 the
        // later events go to path_ again.
        if (--skinDepth_ == 0) skin_.reset();
        return ok;
    }
    bool Scalar() {
        Enter(false);
        return true;
    }

    void Text(const std::string& v) {
        if (path_.Depth() == 1) {
            if (Key(0) == "island") d_.island = v;
        } else if (path_.Depth() == 2) {
            const std::string_view part = Key(0), k = Key(1);
            // Depth 2 is reached both by the items of a top list and by the members of a top
            // object; IsArray(1) parts the two.
            if (path_.IsArray(1)) {
                if (part == "tiles") d_.tiles.push_back(v);
                else if (part == "birds") d_.birds.push_back(v);
                else if (part == "fish") d_.fish.push_back(v);
                else if (part == "roles") d_.roles.push_back(v);
            } else if (part == "site" && k == "name") {
                d_.siteName = v;
            } else if (part == "tileFrame" && k == "name") {
                d_.frameName = v;
            } else if (part == "environment") {
                if (k == "sun") d_.sun = v;
                else if (k == "water") d_.water = v;
            }
        } else if (ElementDesc* e = Element(3)) {
            const std::string_view k = Key(2);
            // Picks the target by name so that there is one assignment; an unknown member leaves
            // it null and the string is dropped.
            std::string* to = k == "modelId" ? &e->modelId : k == "kind" ? &e->kind : k == "focusCamera" ? &e->focusCamera
                            : k == "craftingCamera" ? &e->craftingCamera : k == "wishingCamera" ? &e->wishingCamera
                            : k == "ride" ? &e->ride : k == "stageClip" ? &e->stageClip : nullptr;
            if (to) *to = v;
            if (k == "stageClip") e->hasStageClip = true;
        } else if (ElementDesc* e = Element(4); e && Key(2) == "propAnimation") {
            if (Key(3) == "play") e->play = v;
            else if (Key(3) == "idle") e->idle = v;
        } else if (ReactionDesc* r = Entry(d_.reactions, "reactions", 3)) {
            if (Key(2) == "kind") r->kind = v;
            else if (Key(2) == "name") r->name = v, r->named = true;
        } else if (ReactionDesc* r = Entry(d_.reactions, "reactions", 4); r && Key(2) == "clips") {
            const std::string_view k = Key(3);
            std::string* to = k == "down" ? &r->down : k == "rising" ? &r->rising : k == "risingIdle" ? &r->risingIdle
                            : k == "wave" ? &r->wave : k == "stop" ? &r->stop : nullptr;
            if (to) *to = v;
        } else if (PerchDesc* p = Entry(d_.perches, "perches", 3)) {
            if (Key(2) == "name") p->name = v;
        } else if (GroupDesc* g = Entry(d_.groups, "groups", 3)) {
            if (Key(2) == "name") g->name = v;
            else if (Key(2) == "kind") g->kind = v;
        } else if (CameraDesc* c = Entry(d_.cameras, "cameras", 3)) {
            if (Key(2) == "path") c->path = v;
        }
    }

    bool Number(double v) {
        Enter(true);
        const auto f = static_cast<float>(v);
        // Both forms are made up front, since the member decides which is taken. The cast cuts the
        // fraction, so levels given as 2.7 becomes 2.
        const auto i = static_cast<int32_t>(v);
        if (point_ && path_.InPoint()) {
            path_.PointNumber(f);
        } else if (path_.Depth() == 2 && Key(0) == "site") {
            if (Key(1) == "triggerRadius") d_.siteRadius = f;
            else if (Key(1) == "progressY") d_.progressY = f;
        } else if (ElementDesc* e = Element(3)) {
            const std::string_view k = Key(2);
            if (k == "triggerRadius") e->triggerRadius = f;
            else if (k == "widgetRadius") e->widgetRadius = f;
            else if (k == "cellSpacing") e->cellSpacing = f;
            else if (k == "tipRadius") e->tipRadius = f;
            else if (k == "levels") e->levels = i;
            else if (k == "resType") e->resType = i;
            else if (k == "cells") e->cells = i;
        } else if (ElementDesc* e = Element(4); e && path_.IsArray(3)) {
            // One number per item, in the order written; for operateTypes that order is the stage
            // order.
            if (Key(2) == "operateTypes") e->operateTypes.push_back(i);
            else if (Key(2) == "skins") e->skins.push_back(i);
        } else if (ReactionDesc* r = Entry(d_.reactions, "reactions", 3)) {
            if (Key(2) == "radius") r->radius = f;
        } else if (PerchDesc* p = Entry(d_.perches, "perches", 3)) {
            if (Key(2) == "radius") p->radius = f;
        } else if (GroupDesc* g = Entry(d_.groups, "groups", 3)) {
            if (Key(2) == "groupType") g->type = i;
            else if (Key(2) == "iconHeight") g->iconHeight = f;
        } else if (CameraDesc* c = Entry(d_.cameras, "cameras", 3)) {
            if (Key(2) == "orthographicSize") c->size = f;
        }
        return true;
    }

    Description& d_;
    DescriptionPath path_;
    bool root_ = false;
    Point* point_ = nullptr;
    // Holds a value only between the brackets of the player object, and its presence is what
    // switches the callbacks over.
    std::optional<nlohmann::detail::json_sax_dom_parser<Json>> skin_;
    int skinDepth_ = 0;
};

// What the description last read gives the scene when it is built.
std::vector<PerchDesc> perches_;        // the perch clusters
// Build reads these file-level values after the templates are registered. They belong to the
// description held in Last(): RegisterFrom replaces them after a successful read, and the shortcut
// in RegisterTemplates may leave them alone because no other description has been read since.
std::vector<ReactionDesc> reactions_;   // the land's reactions to the player (golden tree, bear)
std::string sun_, water_;               // the names of the sun and the water the environment lights
std::string playerSkin_;  // the player skin's template, empty: none

// With active false the object is switched off before the caller adds components, which lets it
// set their fields before they wake.
engine::GameObject* Child(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.GetTransform());
    go->SetActive(active);
    return go;
}

// A trigger area under `parent` that hands its events to `listener`.
TriggerRelay* Area(engine::GameObject& parent, float radius, ITriggerListener* listener) {
    engine::GameObject* go = Child(parent, "Trigger");
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    auto* relay = go->AddComponent<TriggerRelay>();
    relay->AddListener(listener);
    // Returned so that a second listener can share the volume, as the exchange house and the dance
    // lights do.
    return relay;
}

// The ride component a decoration description names, or none.
using RideMaker = EnvInteractBasic* (*)(engine::GameObject&);
template <class T>
EnvInteractBasic* MakeRide(engine::GameObject& root) {
    return root.AddComponent<T>();
}
RideMaker RideFactory(const std::string& name) {
    // A new ride needs a line here, and the description's string must match the name letter for
    // letter. An empty or unknown name gives null, which the decoration recipe takes as a plain
    // decoration.
    static const std::pair<const char*, RideMaker> rides[] = {
        {"EnvInteractCarousel", &MakeRide<EnvInteractCarousel>},     {"EnvInteractDanceStage", &MakeRide<EnvInteractDanceStage>},
        {"EnvInteractFerrisWheel", &MakeRide<EnvInteractFerrisWheel>}, {"EnvInteractShake", &MakeRide<EnvInteractShake>},
        {"EnvInteractSwing", &MakeRide<EnvInteractSwing>},           {"EnvInteractGenericSit", &MakeRide<EnvInteractGenericSit>},
    };
    for (const auto& [ride, make] : rides)
        if (name == ride) return make;
    return nullptr;
}

engine::AnimationClip Clip(const std::string& name) { return {name, 1.0f, {}}; }

// A reaction of the land with its own trigger volume: the golden tree or the waving bear.
void BuildReaction(engine::GameObject& scene, const ReactionDesc& r) {
    const std::string& kind = r.kind;
    // Tested before anything is created, so a refused reaction leaves no stray object in the
    // scene.
    if (kind != "EnvTriggerGoldenTree" && kind != "EnvTriggerWavingBear") {
        engine::Log::Warning(std::string(HomelandScene::kSceneName) + ": reaction of unknown kind " + kind + " skipped");
        return;
    }
    engine::GameObject* go = Child(scene, (r.named ? r.name : kind).c_str());
    go->GetTransform()->SetPosition(r.position.value_or(engine::Vector3{}));
    auto* volume = go->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = r.radius;
    auto* animation = go->AddComponent<engine::AnimationPlayer>();
    if (kind == "EnvTriggerGoldenTree") {
        auto* tree = go->AddComponent<EnvTriggerGoldenTree>();
        tree->animation = animation;
        tree->down = Clip(r.down);
        tree->rising = Clip(r.rising);
        tree->risingIdle = Clip(r.risingIdle);
    } else {
        auto* bear = go->AddComponent<EnvTriggerWavingBear>();
        bear->animation = animation;
        bear->wave = Clip(r.wave);
        bear->stop = Clip(r.stop);
    }
}

// What a building's common parts take from its element.
struct BuildingDesc {
    // Copied out of the element because recipes run after the Description of RegisterFrom is gone.
    engine::Vector3 triggerPoint;
    float triggerRadius = 2.5f;
    std::string focusCamera;
};
BuildingDesc Building(ElementDesc& e) {
    // The camera path is moved out, so call this once per element; the other two fall back to a
    // point 2 units towards negative z and a radius of 2.5.
    return {e.triggerPoint.value_or(engine::Vector3{0, 0, -2}), e.triggerRadius.value_or(2.5f), std::move(e.focusCamera)};
}

// Sets up the child objects shared by the building kinds. A recipe calls it before adding its own
// parts, as these use what it fills: uiRoot for the workshop's craftingTopInfo, meshRoot for the
// level meshes, root for the shell's animation player.
void BuildingParts(engine::GameObject& root, BuildingEntity* b, const BuildingDesc& e, const engine::Template& site) {
    engine::GameObject* model = Child(root, "Root");
    b->root = model->GetTransform();
    b->meshRoot = Child(*model, "Mesh");
    b->uiRoot = Child(root, "UiRoot");
    b->triggerPoint = Child(root, "TriggerPoint", false);
    // Local to the building, so the point turns and moves with it.
    b->triggerPoint->GetTransform()->SetLocalPosition(e.triggerPoint);
    b->upgradePre = site;
    b->upgradeCameraPath = e.focusCamera;
    engine::GameObject* work = Child(root, "Construction");
    b->interactable = work->AddComponent<Interactable>();
    b->constructionWorkable = work->AddComponent<Workable>();
    engine::GameObject* mark = Child(root, "UpgradeEffect");
    b->upgradeEffectController = mark->AddComponent<UpgradeEffectController>();
    b->upgradeEffectController->upgradeEffectRoot = mark;
    b->upgradeEffectController->upgradeEffect = Child(*mark, "Mark", false);
    Area(root, e.triggerRadius, b);
}


}  // namespace

namespace {
// The templates of one description, registered by `keep` as they are read.
bool RegisterFrom(const std::string& text, MapAssetData& assets, std::vector<engine::Template>& made) {
    using HomelandScene::kSceneName;
    // Registration goes through here so that made ends up with a handle of each template;
    // StillRegistered later compares these handles with what the names then give.
    auto keep = [&made](std::string name, engine::Template::Recipe recipe) {
        engine::Template::Register(name, std::move(recipe));
        made.push_back(engine::Template::Get(name));
    };
    Description doc;
    // A text that does not read leaves through here before assets, the file-level values or a
    // template has been touched.
    if (!DescriptionReader(doc).Read(text)) {
        engine::Log::Error(std::string(kSceneName) + ": the scene description does not read");
        return false;
    }
    assets = {};
    InteractLimitBubble::RegisterTemplate();
    const std::string& island = doc.island;
    // Recipes run when the template is instantiated, after doc is gone, so they capture copies and
    // not references into it.
    keep(island, [](engine::GameObject& root) {
        auto* i = root.AddComponent<IslandEntity>();
        i->rootTile = Child(root, "Tiles")->GetTransform();
        i->rootElement = Child(root, "Elements")->GetTransform();
    });
    assets.islandEntityPre = engine::Template::Get(island);
    // The unlock frame of a locked tile: the white frame, the four requirement displays, the
    // fill-up bubble (hidden) and a trigger a little wider than the plot (6 units), so that the
    // player reaches it from the open side.
    const std::string& frameName = doc.frameName;
    // The default of 8 by 8 around a plot of 6 reaches (8 - 6) / 2 = 1 unit past each side.
    const engine::Vector3 frameSize = doc.frameSize.value_or(engine::Vector3{8, 2, 8});
    keep(frameName, [frameSize](engine::GameObject& root) {
        auto* frame = root.AddComponent<TileEntityUpgrade>();
        frame->whiteFrame = Child(root, "WhiteFrame")->AddComponent<engine::SpriteRenderer>();
        // Pairs the address of each pointer in frame with its child's name, so one loop creates
        // the four displays, hidden, each with an icon and a text.
        const std::pair<TileUpgradeState**, const char*> states[] = {{&frame->coinState, "CoinState"},
                                                                     {&frame->homeLevelState, "HomeLevelState"},
                                                                     {&frame->tileProgState, "TileProgState"},
                                                                     {&frame->playerLevelState, "PlayerLevelState"}};
        for (const auto& [state, name] : states) {
            engine::GameObject* display = Child(root, name, false);
            *state = display->AddComponent<TileUpgradeState>();
            (*state)->resourceIcon = Child(*display, "Icon")->AddComponent<engine::SpriteRenderer>();
            (*state)->resourceText = Child(*display, "Text")->AddComponent<engine::ui::Text>();
        }
        frame->fillUpRoot = Child(root, "FillUp", false);
        engine::GameObject* bubble = Child(*frame->fillUpRoot, "Bubble");
        frame->fillUpBubble = bubble->AddComponent<PointBubbleBase>();
        PointBubbleBase::AddButton(*bubble, {1.2f, 1.2f, 0.2f});
        engine::GameObject* area = Child(root, "Trigger");
        auto* box = area->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = frameSize;
        area->AddComponent<TriggerRelay>()->AddListener(frame);
    });
    // The frame has to be registered before this line, since each tile recipe carries the handle
    // taken here.
    const engine::Template frameTemplate = engine::Template::Get(frameName);
    for (const std::string& name : doc.tiles) {
        keep(name, [frameTemplate](engine::GameObject& root) {
            auto* tile = root.AddComponent<TileEntity>();
            tile->root = Child(root, "Root")->GetTransform();
            tile->tileUpgradePre = frameTemplate;
        });
        assets.tileEntityPres.push_back(engine::Template::Get(name));
    }
    const std::string& siteName = doc.siteName;
    const float siteRadius = doc.siteRadius, progressY = doc.progressY;
    keep(siteName, [siteRadius, progressY](engine::GameObject& root) {
        auto* s = root.AddComponent<BuildingUpgrade>();
        s->topInfo = ConstructionTopInfo::Build(*Child(root, "TopInfo"));
        s->topInfo->progressPanelY = progressY;
        s->uiRoot = Child(root, "UiRoot");
        // The trigger, the effect and the upgrade root start hidden, whereas PlotMesh shows from
        // the start.
        s->constructionTrigger = Child(root, "ConstructionTrigger", false);
        s->constructingEffect = Child(root, "ConstructingEffect", false);
        s->meshRoot = Child(root, "PlotMesh");
        s->upgradeRoot = Child(root, "UpgradeRoot", false);
        Area(root, siteRadius, s);
        engine::GameObject* tip = Child(root, "TipArea");
        tip->AddComponent<TriggerRelay>();
        s->tipArea = tip->AddComponent<BuildingUpgradeTipArea>();
        s->tipArea->iconCanvas = Child(*tip, "UpgradeSign", false);
    });
    // Fetched once the site is registered and then copied into the building recipes, each of which
    // hands it to BuildingParts.
    const engine::Template siteTemplate = engine::Template::Get(siteName);
    // Not const, because the branches move strings out of the element. modelId and kind are left
    // in place, as model and kind refer to them down to the keep call.
    for (ElementDesc& e : doc.elements) {
        const std::string& model = e.modelId;
        const std::string& kind = e.kind;
        engine::Template::Recipe recipe;
        if (kind == "BuildingMainHome") {
            const int levels = e.levels;
            // In the capture, e = Building(e) reads the outer element and gives the lambda its own
            // e, a BuildingDesc. Inside the body e is therefore no longer the ElementDesc.
            recipe = [e = Building(e), siteTemplate, levels](engine::GameObject& root) {
                auto* b = root.AddComponent<BuildingMainHome>();
                BuildingParts(root, b, e, siteTemplate);
                b->stateSwitcher = root.AddComponent<LevelStateSwitcher>();
                // Three levels give Level1, Level2 and Level3, all hidden at first; the position
                // in meshes is the level less one.
                for (int i = 0; i < levels; ++i)
                    b->stateSwitcher->meshes.push_back(Child(*b->meshRoot, ("Level" + std::to_string(i + 1)).c_str(), false));
            };
        } else if (kind == "BuildingWarehouse") {
            recipe = [e = Building(e), siteTemplate](engine::GameObject& root) { BuildingParts(root, root.AddComponent<BuildingWarehouse>(), e, siteTemplate); };
        } else if (kind == "BuildingWorkshop") {
            recipe = [camera = std::move(e.craftingCamera), e = Building(e), siteTemplate](engine::GameObject& root) {
                auto* w = root.AddComponent<BuildingWorkshop>();
                BuildingParts(root, w, e, siteTemplate);
                w->craftingCameraPath = camera;
                w->craftingTopInfo = CraftingTopInfo::Build(w->uiRoot->GetTransform());
                // The working look: the animator's "Play" or "Idle", with the objects shown in each.
                engine::GameObject* anim = Child(root, "WorkAnim");
                auto* controller = anim->AddComponent<WorkShopAnimatorController>();
                controller->animator = anim->AddComponent<engine::Animator>();
                controller->onPlayShowGo = Child(*anim, "Working");
                controller->onPlayNoShowGo = Child(*anim, "Resting");
                w->animatorController = controller;
            };
        } else if (kind == "BuildingAnimalPen") {
            recipe = [e = Building(e), siteTemplate](engine::GameObject& root) {
                auto* pen = root.AddComponent<BuildingAnimalPen>();
                BuildingParts(root, pen, e, siteTemplate);
                pen->penAnimalPre = &PenAnimal::Build;
                pen->animalRoot = Child(root, "Animals")->GetTransform();
            };
        } else if (kind == "BuildingShellWishing") {
            recipe = [camera = std::move(e.wishingCamera), resType = e.resType, e = Building(e), siteTemplate](engine::GameObject& root) {
                auto* w = root.AddComponent<BuildingShellWishing>();
                BuildingParts(root, w, e, siteTemplate);
                w->shellWishingCameraPath = camera;
                w->resType = resType;
                // Goes on the child called Root that BuildingParts made, not on the building's own
                // object.
                w->animancer = w->root->GetGameObject()->AddComponent<engine::AnimationPlayer>();
                w->openTip = Child(*w->uiRoot, "OpenTip", false);
            };
        } else if (kind == "ExchangeEntity") {
            const float radius = e.triggerRadius.value_or(2.5f);
            recipe = [radius](engine::GameObject& root) {
                auto* h = root.AddComponent<ExchangeEntity>();
                engine::GameObject* top = Child(root, "TopInfo");
                h->topInfo = top->AddComponent<ExchangeHouseTopInfo>();
                h->topInfo->infoRoot = top->GetTransform();
                // Registered when the first exchange house is made rather than with keep, so the
                // row is not among the templates that StillRegistered checks; the test keeps a
                // second house from registering it again.
                if (!engine::Template::IsRegistered(kExchangeRow))
                    engine::Template::Register(kExchangeRow, [](engine::GameObject& row) {
                        auto* item = row.AddComponent<ExchangeHouseTopItem>();
                        // The list pairs each child's name with the address of the icon pointer it
                        // fills; convertValue follows alone, being a text and not an image.
                        for (auto [name, icon] : {std::pair{"CostIcon", &item->costIcon}, {"ConvertIcon", &item->convertIcon}, {"ExtraMark", &item->extraMarkIcon}})
                            *icon = Child(row, name)->AddComponent<engine::ui::Image>();
                        item->convertValue = Child(row, "ConvertValue")->AddComponent<engine::ui::Text>();
                    });
                h->topInfo->infoItem = engine::Template::Get(kExchangeRow);
                h->interactPoint = Child(root, "InteractPoint")->GetTransform();
                h->triggerPointView = Child(root, "TriggerPoint")->AddComponent<TriggerPointView>();
                h->animStageController = root.AddComponent<ExchangeAnimStageController>();
                engine::GameObject* bubble = Child(root, "Bubble");
                h->animStageController->bubble = bubble->AddComponent<BubbleTipDisplay>();
                h->animStageController->bubble->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
                // Alpha 0 keeps the bubble active but unseen until something raises it.
                h->animStageController->bubble->canvasGroup->alpha = 0;
                h->animStageController->stateSwitcher = root.AddComponent<ExchangeStateSwitcher>();
                auto* doors = root.AddComponent<ExchangeAnimMixer>();
                doors->mixer = Child(root, "Model")->AddComponent<engine::AnimationPlayer>();
                h->animStageController->stateSwitcher->exchange = doors;
                // The index in stateSwitcherVMs stands for the state, so a look must be added at
                // the place of its enum value. Only Look_Default starts active.
                for (const char* look : {"Look_Default", "Look_Open"}) {  // one per ExchangeState
                    engine::GameObject* mesh = Child(root, look);
                    mesh->SetActive(look == std::string("Look_Default"));
                    h->animStageController->stateSwitcher->stateSwitcherVMs.push_back({mesh, {}});
                }
                TriggerRelay* area = Area(root, radius, h);
                // The house and its stage controller hear the same volume, so both are told of the
                // same entries and exits.
                area->AddListener(h->animStageController);
            };
        } else if (kind == "CropMovableEntity") {
            const float radius = e.triggerRadius.value_or(1.0f);
            recipe = [radius](engine::GameObject& root) {
                auto* c = root.AddComponent<CropMovableEntity>();
                c->agent = root.AddComponent<CropMovableAgent>();
                c->uiRoot = Child(root, "UiRoot")->GetTransform();
                engine::GameObject* bubble = Child(*c->uiRoot->GetGameObject(), "Bubble");
                c->display = bubble->AddComponent<BubbleTipDisplay>();
                c->display->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
                c->display->canvasGroup->alpha = 0;
                Area(root, radius, c);
            };
        } else if (kind == "BuildingEntity") {
            recipe = [e = Building(e), siteTemplate](engine::GameObject& root) { BuildingParts(root, root.AddComponent<BuildingEntity>(), e, siteTemplate); };
        } else if (kind == "FarmGroupEntity") {
            const int cells = e.cells;
            const float spacing = e.cellSpacing, radius = e.triggerRadius.value_or(3.0f);
            // Falls back to the trigger radius already settled: with neither given both are 3,
            // with triggerRadius 5 alone both are 5.
            const float widgetRadius = e.widgetRadius.value_or(radius);
            recipe = [cells, spacing, radius, widgetRadius, camera = std::move(e.focusCamera)](engine::GameObject& root) {
                auto* f = root.AddComponent<FarmGroupEntity>();
                f->interactable = root.AddComponent<Interactable>();
                f->interactable->use_range = radius;
                f->totalCellCount = cells;
                f->craftingCameraPath = camera;
                f->uiRoot = Child(root, "UiRoot");
                f->rootCanvas = f->uiRoot->AddComponent<engine::ui::CanvasGroup>();
                engine::GameObject* top = Child(*f->uiRoot, "TopInfo");
                f->farmGroupTopInfo = top->AddComponent<FarmGroupTopInfo>();
                ui::MakeButton(*top, f->farmGroupTopInfo, &FarmGroupTopInfo::OnClickBubble);
                // item and filledCostTips are not set here; ProducingInfo tests both before use,
                // so this badge shows the countdown without an item or a price.
                auto* producing = top->AddComponent<ProducingInfo>();
                producing->filledProducingView = Child(*top, "FilledProducing");
                producing->filledCountDown = Child(*producing->filledProducingView, "CountDown")->AddComponent<engine::ui::Text>();
                f->farmGroupTopInfo->producingInfo = producing;
                // The side of the smallest square that holds the cells: 16 give 4, and 10 have the
                // root 3.16, rounded up to 4. The lower bound of 1 covers zero cells.
                const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells)))));
                for (int i = 0; i < cells; ++i) {
                    engine::GameObject* c = Child(root, ("Cell_" + std::to_string(i)).c_str());
                    const float half = (side - 1) * spacing / 2;
                    // The column is i % side and the row i / side, shifted by half the width to
                    // centre the square. With side 4 and spacing 1, half is 1.5, so in x and z
                    // cell 0 stands at (-1.5, -1.5) and cell 5 at (-0.5, -0.5).
                    c->GetTransform()->SetLocalPosition({(i % side) * spacing - half, 0, (i / side) * spacing - half});
                    f->farmGroupCells.push_back({c->AddComponent<PlantActionBase>(), 1});
                }
                Area(root, radius, f);
                // A second volume beside the one above: it may be wider or narrower, and it
                // carries an ActorTriggerListener that the group holds instead of a relay that
                // reports to the group.
                engine::GameObject* widgets = Child(root, "WidgetArea");
                auto* sphere = widgets->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = widgetRadius;
                f->triggerListener = widgets->AddComponent<ActorTriggerListener>();
            };
        } else if (kind == "VisualOnlyEntity") {
            recipe = [](engine::GameObject& root) {
                root.AddComponent<VisualOnlyEntity>();
                Child(root, "Mesh");
            };
        } else if (kind == "CropStageEntity") {
            std::vector<FarmOperateType> operations;  // entry i: the operation stage i + 1 needs
            // Order is meaning here: [2, 1] makes operation 2 the need of stage 1 and operation 1
            // that of stage 2. The numbers are cast as they are, so they must be values of
            // FarmOperateType.
            operations.reserve(e.operateTypes.size());
            for (const int32_t o : e.operateTypes) operations.push_back(static_cast<FarmOperateType>(o));
            recipe = [operations](engine::GameObject& root) { CropViews::AddPlot(root, operations); };
        } else if (kind == "CropBirdEntity") {
            recipe = [](engine::GameObject& root) { root.AddComponent<CropBirdEntity>(); };
        } else if (kind == "CropFishPondEntity") {
            const float radius = e.triggerRadius.value_or(1.5f), tipRadius = e.tipRadius;
            const engine::Vector3 area = e.swimArea.value_or(engine::Vector3{1.5f, 1, 1.5f}), landing = e.landing.value_or(engine::Vector3{1.5f, 0, -1.5f});
            recipe = [radius, tipRadius, area, landing](engine::GameObject& root) {
                auto* interactable = root.AddComponent<Interactable>();
                interactable->use_range = radius;
                auto* pond = root.AddComponent<CropFishPondEntity>();
                pond->interactable = interactable;
                engine::GameObject* swim = Child(root, "SwimArea");
                // Only x and z of swimArea count; the scale in y is set to 1 whatever the
                // description gives.
                swim->GetTransform()->SetLocalScale({area.x, 1, area.z});
                pond->swimArea = swim->AddComponent<RandomArea>();
                pond->fishRoot = Child(root, "FishRoot")->GetTransform();
                engine::GameObject* land = Child(root, "FishLandingPos");
                land->GetTransform()->SetLocalPosition(landing);
                pond->fishLandingPos = land->GetTransform();
                Area(root, radius, pond);
                // The tip has its own radius, 5 by default against 1.5 for the interaction, so
                // without settings it reaches farther than the trigger.
                pond->AddTipIcon(*Child(root, "TipIcon"), tipRadius);
            };
        } else if (kind == "RoadEntity") {
            recipe = [](engine::GameObject& root) { root.AddComponent<RoadEntity>(); };
        } else if (kind == "DecorationEntity") {
            const float radius = e.triggerRadius.value_or(2.0f);
            const std::string& ride = e.ride;
            // Checked while registering, so the warning comes once per description and not at each
            // instance. The recipe looks the name up again and ends early on null.
            if (!ride.empty() && !RideFactory(ride)) {
                engine::Log::Warning(std::string(kSceneName) + ": decoration " + model + " of unknown ride " + ride + " stays a plain decoration");
            }
            // The stage's prop animation (play, idle) and its lights' clip, when given.
            std::optional<std::pair<std::string, std::string>> stage;
            // The optional is filled when the entry was given, even with empty names, and its
            // presence decides whether the recipe makes Prop.
            if (e.propAnimation) stage.emplace(std::move(e.play), std::move(e.idle));
            std::optional<std::string> stageClip;
            if (e.hasStageClip) stageClip = std::move(e.stageClip);
            recipe = [radius, ride = std::move(e.ride), stage = std::move(stage), stageClip = std::move(stageClip)](engine::GameObject& root) {
                auto* d = root.AddComponent<DecorationEntity>();
                d->UIRoot = Child(root, "UIRoot");
                d->virCamera = Child(root, "VirtualCamera", false);
                TriggerRelay* area = Area(root, radius, d);
                auto* make = RideFactory(ride);
                // Without a ride the decoration is finished here; prop animation and stage clip of
                // such an element go unused.
                if (!make) return;
                // The ride: the decoration's interactable and ride on its object, the close-up
                // camera, and the area that offers the interaction button.
                root.AddComponent<Interactable>();
                EnvInteractBasic* interact = make(root);
                interact->cinematicCamera = Child(root, "CinematicCamera", false);
                engine::GameObject* reach = Child(root, "RideTrigger");
                auto* sphere = reach->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = radius;
                reach->AddComponent<EnvTriggerPlayer>()->interact = interact;
                if (stage) {
                    // Made inactive so that the handler goes idle with its clips in place.
                    engine::GameObject* prop = Child(root, "Prop", false);
                    auto* mixer = prop->AddComponent<engine::AnimationPlayer>();
                    auto* handler = prop->AddComponent<EnvInteractGenericAnimHandler>();
                    handler->mixer = mixer;
                    handler->play = stage->first;
                    handler->idle = stage->second;
                    // Must stay the last step: activating earlier would start the handler before
                    // mixer, play and idle are set.
                    prop->SetActive(true);
                }
                if (stageClip) {
                    auto* lights = root.AddComponent<EnvTriggerDanceStage>();
                    // Takes the animation player the object already carries, if there is one, and
                    // adds its own only otherwise, so the object does not end up with two.
                    lights->animation = root.GetComponent<engine::AnimationPlayer>();
                    if (!lights->animation) lights->animation = root.AddComponent<engine::AnimationPlayer>();
                    lights->animClip = {*stageClip, 1.0f, {}};
                    area->AddListener(lights);
                }
            };
            // One model per skin, its parts under "Mesh" and a seat anchor per point; a skin
            // already registered elsewhere keeps its model.
            std::vector<engine::Vector3> points;
            points.reserve(e.points.size());
            // [[1, 0, 0], "x", [2, 0, 0]] gives three anchors, the middle one at the origin, so
            // Point_2 keeps its number although the second item is no point.
            for (const Point& at : e.points) points.push_back(at.value_or(engine::Vector3{}));
            for (const int32_t skin : e.skins) {
                const std::string path = ModelAssets::TemplatePath(skin);
                // The first registration wins: when two decorations list the same skin, its
                // anchors come from the earlier element's points.
                if (engine::Template::IsRegistered(path)) continue;
                keep(path, [points](engine::GameObject& root) {
                    auto* base = root.AddComponent<DecorationBase>();
                    base->meshRoot = Child(root, "Mesh");
                    int n = 0;
                    for (const engine::Vector3& at : points) {
                        engine::GameObject* point = Child(root, ("Point_" + std::to_string(n++)).c_str());
                        point->GetTransform()->SetLocalPosition(at);
                        // Both lists get the same transform, so an index means the same anchor in
                        // either.
                        base->playablePoint.push_back(point->GetTransform());
                        base->interactPoint.push_back(point->GetTransform());
                    }
                });
            }
        } else {
            engine::Log::Warning(std::string(kSceneName) + ": element " + model + " of unknown kind " + kind + " skipped");
            // Skips the keep below; recipe is still empty at this point and must not be
            // registered.
            continue;
        }
        keep(model, std::move(recipe));
        assets.eleEntityPres.push_back(engine::Template::Get(model));
    }
    for (const GroupDesc& g : doc.groups) {
        const int type = g.type;
        const std::string& name = g.name;
        const std::string& kind = g.kind;
        if (kind == "CropBirdPointGroupEntity") {
            keep(name, [type](engine::GameObject& root) { root.AddComponent<CropBirdPointGroupEntity>()->templateGroupType = type; });
        } else if (kind == "CropStageGroupEntity") {
            const float iconHeight = g.iconHeight;
            keep(name, [type, iconHeight](engine::GameObject& root) {
                CropViews::AddField(root, iconHeight)->templateGroupType = type;
            });
        } else {
            // Any other kind, the empty one included, becomes a plain group without a warning,
            // unlike an unknown element kind.
            keep(name, [type](engine::GameObject& root) { root.AddComponent<ElementGroupEntity>()->templateGroupType = type; });
        }
        assets.eleGroupEntityPres.push_back({type, engine::Template::Get(name)});
    }
    for (const std::string& b : doc.birds)
        keep(b, [](engine::GameObject& root) {
            auto* v = root.AddComponent<BirdView>();
            engine::GameObject* c = Child(root, "MeshCenter");
            // The centre is at height 0.3 and the radius is 0.3, so the sphere spans 0 to 0.6
            // above the bird's origin; the box of 0.6 on the child below has the same height.
            c->GetTransform()->SetLocalPosition({0, 0.3f, 0});
            v->center = c->GetTransform();
            v->meshCenter = c->AddComponent<engine::SphereCollider>();
            v->meshCenter->isTrigger = true;
            v->meshCenter->radius = 0.3f;
            engine::GameObject* mesh = Child(*c, "Mesh");
            auto* box = mesh->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {0.6f, 0.6f, 0.6f};
            v->meshCollider = box;
            mesh->AddComponent<engine::SkinnedMeshRenderer>()->localBounds = {{0, 0, 0}, {0.6f, 0.6f, 0.6f}};
        });
    for (const std::string& f : doc.fish)
        keep(f, [](engine::GameObject& root) {
            auto* v = root.AddComponent<FishView>();
            v->mouth = Child(root, "Mouth")->GetTransform();
        });
    // The characters of the animals slotted in buildings, by their model's asset name + "_npc".
    for (const std::string& r : doc.roles)
        keep(r, [](engine::GameObject& root) { root.AddComponent<CharacterNPC>(); });
    perches_ = std::move(doc.perches);
    reactions_ = std::move(doc.reactions);
    sun_ = std::move(doc.sun);
    water_ = std::move(doc.water);
    // The recipe shares ownership of the tree, so the skin's description lives as long as the
    // template and is not copied for each player.
    if (std::shared_ptr<const Json> player = std::move(doc.player)) {
        const auto named = player->find("template");
        // The description may name the template itself; a missing or non-string entry gives
        // kPlayerSkin.
        playerSkin_ = named != player->end() && named->is_string() ? named->get<std::string>() : std::string(kPlayerSkin);
        keep(playerSkin_, [player](engine::GameObject& root) { CharacterSkinBuilder::Build(root, *player, kSceneName); });
    } else {
        // An empty name tells Build not to dress the player, and it also wipes the name an earlier
        // description left.
        playerSkin_.clear();
    }
    for (const CameraDesc& c : doc.cameras) {
        const float size = c.size;
        keep(c.path, [size](engine::GameObject& root) {
            auto* cam = root.AddComponent<engine::VirtualCamera>();
            cam->orthographicSize = size;
            root.AddComponent<CameraSample>()->virtualCamera = cam;
        });
    }
    return true;
}

// The description last registered, what it gave and the templates it registered.
struct Registered {
    std::string text;
    // A copy, because the caller gets its own and Build moves that one into the map creator.
    MapAssetData assets;
    std::vector<engine::Template> made;
};
Registered& Last() {
    static Registered last;
    return last;
}

// Whether every template of `made` is still the one registered under its name.
bool StillRegistered(const std::vector<engine::Template>& made) {
    // Comparing entries and not only names notices that another template has since been registered
    // under the same name; the description is then registered afresh.
    for (const engine::Template& t : made)
        if (!engine::Template::IsRegistered(t.Name()) || engine::Template::Get(t.Name()).GetEntry() != t.GetEntry()) return false;
    // An empty list does not count. Without this an empty text would match the empty start value
    // of Last() and pass as registered although nothing had been read.
    return !made.empty();
}
}  // namespace

bool HomelandScene::RegisterTemplates(const std::string& text, MapAssetData& assets) {
    // The same description with its templates all still in place registers nothing again.
    Registered& last = Last();
    if (text == last.text && StillRegistered(last.made)) {
        // Not part of made, so it is asked for again even when the rest is still in place.
        InteractLimitBubble::RegisterTemplate();
        assets = last.assets;
        return true;
    }
    // Cleared before the attempt: after a failed read nothing is remembered, and the next call
    // starts from the text again.
    last = {};
    std::vector<engine::Template> made;
    if (!RegisterFrom(text, assets, made)) return false;
    last = {text, assets, std::move(made)};
    return true;
}

bool HomelandScene::RegisterPackagedTemplates(MapAssetData& assets) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), std::string(kSceneName) + ".json");
    std::string text;
    // A missing or unreadable file is logged and becomes false, so callers see one kind of failure
    // for reading and parsing.
    try {
        text = engine::File::ReadAllText(path);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kSceneName) + ": " + e.what());
        return false;
    }
    return RegisterTemplates(text, assets);
}

namespace {
// The scene's camera rig: the world camera (tagged as the game camera) and the interface camera,
// the phone camera that renders the world for the mini-map (off), and the player, mini-map and
// photo virtual cameras (the player's on); the photo camera turns the player's character.
SceneCameraManager* CreateCameras(engine::GameObject& root, CharacterPlayer* player) {
    engine::GameObject* rig = Child(root, "SceneCameras");
    auto* cameras = rig->AddComponent<SceneCameraManager>();
    cameras->worldCamera = engine::Ref<engine::Camera>(Child(*rig, "WorldCamera")->AddComponent<engine::Camera>());
    // The world camera is the game camera the facing views turn to and full-screen views switch off.
    auto* tagged = cameras->worldCamera->GetGameObject()->AddComponent<CameraEntity>();
    tagged->cameraTag = CameraTag::Game;
    // The registry may not exist; the camera then keeps its tag but is not registered here.
    if (auto* registry = ViewCameraManager::Instance()) registry->Register(tagged);
    cameras->uiCamera = engine::Ref<engine::Camera>(Child(*rig, "UICamera")->AddComponent<engine::Camera>());
    cameras->phoneCamera = engine::Ref<engine::Camera>(Child(*rig, "PhoneCamera", false)->AddComponent<engine::Camera>());
    // The player's camera is the main one: its adapter fits it to the screen when it wakes.
    engine::GameObject* main = Child(*rig, "PlayerCamera", false);
    cameras->playerCamera = engine::Ref<engine::VirtualCamera>(main->AddComponent<engine::VirtualCamera>());
    main->AddComponent<CameraAdapter>()->mainCamera = cameras->playerCamera.Get();
    // Switched on after mainCamera is set, because the adapter uses it on waking.
    main->SetActive(true);
    cameras->miniMapCamera =
        engine::Ref<engine::VirtualCamera>(Child(*rig, "MiniMapCamera", false)->AddComponent<engine::VirtualCamera>());
    engine::GameObject* photo = Child(*rig, "PhotoCamera", false);
    cameras->photoCamera = engine::Ref<engine::VirtualCamera>(photo->AddComponent<engine::VirtualCamera>());
    auto* control = photo->AddComponent<PhotoCameraControl>();
    // A scene without a player is allowed: the cameras are all made, but the photo control and the
    // manager then get no player.
    if (player) {
        control->player = engine::Ref<engine::GameObject>(player->GetGameObject());
        cameras->player = engine::Ref<engine::Transform>(player->GetTransform());
    }
    return cameras;
}
}  // namespace

CharacterPlayer* HomelandScene::CreatePlayer(int32_t id) {
    auto* go = engine::GameObject::Create("Player");
    // Inactive while it is put together, so that the hand and the id are in place when the
    // player's components wake.
    go->SetActive(false);
    auto* hand = engine::GameObject::Create("HandLeft", go->GetTransform());
    go->AddComponent<CharacterToolHolder>()->handLeft = hand->GetTransform();
    auto* player = go->AddComponent<CharacterPlayer>();
    player->id = id;
    go->SetActive(true);
    return player;
}

HomelandGame* HomelandScene::Create(CharacterPlayer* player) {
    auto create = Build(player, false);
    return create.GetResult();  // runs through: nothing in it waits
}

engine::Task<HomelandGame*> HomelandScene::Build(CharacterPlayer* player, bool spread) {
    MapAssetData assets;
    // The only way to a null result, and it comes before any scene object is made.
    if (!RegisterPackagedTemplates(assets)) co_return nullptr;
    // With spread true these pauses let the work be split over time. The player pointer has to
    // stay valid across them, and no other description may be registered meanwhile, as perches_,
    // reactions_ and the names are read after them.
    co_await StagePause{spread};
    engine::GameObject* root = engine::GameObject::Create(kSceneName);
    root->SetTag("SceneLifecycle");
    // Map is a root object of its own, not a child of the scene root, so destroying the scene
    // object does not by itself take the map along.
    auto* map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
    auto* game = root->AddComponent<HomelandGame>();
    game->mapEntity = map;
    game->mapCreator = map->GetGameObject()->AddComponent<MapCreator>();
    game->mapCreator->map = map;
    game->mapCreator->assetData = std::move(assets);
    game->mapManager = root->AddComponent<MapManager>();
    game->envManager = root->AddComponent<EnvironmentManager>();
    // An empty name means the description gave no sun; then no light object is made and the
    // manager's field is left as it was.
    if (!sun_.empty()) {
        auto* light = Child(*root, sun_.c_str())->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Directional;
        game->envManager->sunlight = light;
    }
    if (!water_.empty()) game->envManager->waterRenderer = Child(*root, water_.c_str())->AddComponent<engine::Renderer>();
    game->eleManager = root->AddComponent<ElementManager>();
    game->roleManager = root->AddComponent<RoleManager>();
    game->roleManager->player = player;
    // The player wears the description's skin unless it came with one.
    if (player && !playerSkin_.empty() && !player->GetComponentInChildren<CharacterPlayerSkin>(true))
        engine::Instantiate(engine::Template::Get(playerSkin_), player->GetTransform());
    game->summonedManager = root->AddComponent<SummonedManager>();
    ExposureTemplates::Register();
    game->exposureManager = root->AddComponent<ExposureManager>();
    game->interactBubbleManager = root->AddComponent<InteractBubbleManager>();
    game->targetIndicatorController = root->AddComponent<TargetIndicatorController>();
    co_await StagePause{spread};
    // The packaged home screen (its template read first, once); without it a bare canvas on the
    // scene's root.
    HomeCanvasTemplates::Load();
    co_await StagePause{spread};
    // Create finds the template registered by Load above and only instantiates it; when that
    // failed it tries once more, logs and returns null.
    game->gameCanvas = HomeCanvasTemplates::Create(root->GetTransform());
    if (!game->gameCanvas) game->gameCanvas = root->AddComponent<CoreGameCanvas>();
    if (auto* tip = game->gameCanvas->GetComponentInChildren<ResGetTip>(true); tip && player)
        tip->head = engine::Ref<engine::Transform>(player->HeadPoint());  // the gain tip follows the player's head
    co_await StagePause{spread};
    // The scene's reward flights, drawn with the camera rig's cameras when there is one.
    CreateCameras(*root, player);
    CollectItemTemplates::Register();  // the icons it flies
    auto* animator = Child(*root, "RewardAnimator")->AddComponent<RewardAnimator>();
    // Asked for only after the rig exists; with no scene cameras the animator's two references are
    // left unset here.
    if (ISceneCameras* cameras = SceneCameras::Current()) {
        animator->uiCamera = engine::Ref<engine::Camera>(cameras->UiCamera());
        animator->worldCamera = engine::Ref<engine::Camera>(cameras->WorldCamera());
    }
    for (const PerchDesc& p : perches_) {
        engine::GameObject* go = Child(*root, p.name.c_str());
        // The cluster is placed in the world and its points are local to it: with the cluster at
        // (10, 0, 5), a point [1, 0, 0] stands at (11, 0, 5).
        go->GetTransform()->SetPosition(p.position.value_or(engine::Vector3{}));
        auto* cluster = go->AddComponent<DropPointRoot>();
        cluster->radius = p.radius;
        int n = 0;
        cluster->entities.reserve(p.points.size());
        for (const Point& at : p.points) {
            engine::GameObject* point = Child(*go, ("Point_" + std::to_string(n++)).c_str());
            point->GetTransform()->SetLocalPosition(at.value_or(engine::Vector3{}));
            cluster->entities.push_back(point->AddComponent<DropPoint>());
        }
        // Comes after the loop so that it works on the full list of points.
        cluster->Reset();
    }
    // Needs no template: reactions are built straight into the scene, and one of unknown kind is
    // logged and passed over.
    for (const auto& r : reactions_) BuildReaction(*root, r);
    co_return game;
}
