/*
 * Turns the children of chosen scene roots into map records and writes them as JSON, and passes a
 * character's movement state to its animator. For the map, Collect matches object names against
 * the lists in mapExportParam, ToJson serialises the records, and Export chains the two and writes
 * the file. MoveStateSwitch stands apart: Awake finds the animator that SetMoveState then drives.
 */
#include "game/kit/ArtHelpers.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"

namespace {

// Floats written as the shortest text that reads back as the same float.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

const char* StateName(MoveState s) {
    switch (s) {
        case MoveState::Move: return "Move";
        case MoveState::Idle: return "Idle";
        case MoveState::Sit: return "Sit";
        case MoveState::Dance: return "Dance";
        default: return "";
    }
}

}  // namespace

std::vector<MapExportItem> MapExport::Collect() const {
    std::vector<MapExportItem> items;
    if (!mapExportParam) return items;
    for (const auto& root : findRoots) {
        if (!root) continue;
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::Transform* child = root->GetChild(i);
            const std::string& name = child->GetGameObject()->Name();
            const ModelIdMap* model = nullptr;
            // The first entry whose artName occurs anywhere in the name wins, so list order
            // matters: with "Tree" listed before "TreeBig", an object "TreeBig_1" gets the model
            // of "Tree". An empty artName matches every name.
            for (const auto& m : mapExportParam->modelIdMapList)
                if (name.find(m.artName) != std::string::npos) {
                    model = &m;
                    break;
                }
            if (!model) {
                engine::Log::Error("ModelIdMap not found for " + name);
                continue;
            }
            MapExportItem item;
            item.modelId = model->modelId;
            // Halves go to the even neighbour (the default rounding mode).
            item.rotationY = static_cast<int32_t>(std::nearbyint(child->EulerAngles().y));
            const engine::Vector3 p = child->Position();
            item.position[0] = p.x;
            item.position[1] = p.y;
            item.position[2] = p.z;
            // The item mapping is optional, unlike the model: without a match the record is still
            // exported, with itemId 0.
            for (const auto& m : mapExportParam->itemIdMapList)
                if (name.find(m.artName) != std::string::npos) {
                    item.itemId = m.itemId;
                    break;
                }
            items.push_back(std::move(item));
        }
    }
    return items;
}

std::string MapExport::ToJson(const std::vector<MapExportItem>& items) {
    // Starting from an explicit array makes an empty list come out as "[]" rather than "null". The
    // ordered map keeps the keys in the order they are set below.
    FloatJson array = FloatJson::array();
    for (const auto& item : items) {
        FloatJson o;
        o["modelId"] = item.modelId;
        o["rotationY"] = item.rotationY;
        o["position"] = FloatJson::array({item.position[0], item.position[1], item.position[2]});
        o["itemId"] = item.itemId;
        array.push_back(std::move(o));
    }
    return array.dump();
}

void MapExport::Export() const {
    // Collect returns an empty list without settings, so going on here would replace an existing
    // export with "[]".
    if (!mapExportParam) {
        engine::Log::Error("MapExportParam is not assigned.");
        return;
    }
    engine::File::WriteAllText(exportPath, ToJson(Collect()));
}

MoveStateSwitch::MoveStateSwitch() : moveStateParameter(engine::Animator::StringToHash("MoveState")) {}

void MoveStateSwitch::Awake() { animator = engine::Ref<engine::Animator>(GetGameObject()->GetComponentInChildren<engine::Animator>()); }

void MoveStateSwitch::SetMoveState(MoveState state) {
    // Stored before the animator check, so moveState is up to date even when there is nothing to
    // animate.
    moveState = state;
    if (!animator) return;
    animator->SetInteger(moveStateParameter, static_cast<int32_t>(state));
    animator->SetTrigger(StateName(state));
    // A step of zero time lets the animator take in the integer and the trigger now, without
    // moving the animation on.
    animator->Update(0);
}
