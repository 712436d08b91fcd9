/*
 * Assembles the objects of a farm in code. AddPlot turns a bare object into one plot: it adds a
 * plant child, a trigger volume and the three farm actions, then wires plant, collider and
 * operation list into the plot component. AddField adds the field component and hangs its land
 * icon at the given height. Neither sets element data or joins a plot to a field; the caller gets
 * the new component back for that.
 */
#include "game/survival/CropViews.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/homeland/HomelandSceneViews.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/PlantActionBase.h"
#include "game/survival/TriggerRelay.h"
#include "game/survival/ui/CropEntity.h"

namespace {
engine::Transform* Child(engine::GameObject& parent, const char* name, engine::Vector3 local = {}) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->GetTransform()->SetLocalPosition(local);
    return go->GetTransform();
}
}  // namespace

EleEntity* CropViews::AddPlot(engine::GameObject& go, const std::vector<FarmOperateType>& operateTypes) {
    // A scene may be built before its world loads the actions; the definitions are made once.
    if (!ActionBasic::Find<ActionFarmSeeding>()) ActionBasic::LoadAll("Actions");
    auto* plant = Child(go, "Plant")->GetGameObject()->AddComponent<PlantActionBase>();
    plant->root = go.GetTransform();
    plant->ground = Child(*plant->GetGameObject(), "Ground");
    constexpr engine::Vector3 kTrigger{0.9f, 2, 0.9f};
    auto* box = go.AddComponent<engine::BoxCollider>();
    box->size = kTrigger;
    // Half the height lifts the box, so it spans 0 to 2 above the plot's origin rather than -1 to
    // 1.
    box->center = {0, kTrigger.y / 2, 0};
    box->isTrigger = true;
    go.AddComponent<TriggerRelay>();
    auto* plot = go.AddComponent<CropStageEntity>();
    plot->plantAction = plant;
    plot->triggerCollider = box;
    plot->OperateTypes = operateTypes;
    auto* i = go.AddComponent<Interactable>();
    i->use_range = 0.5f;
    // These lookups need the definitions, so the load check must stay ahead of them.
    i->actions = {ActionBasic::Find<ActionFarmSeeding>(), ActionBasic::Find<ActionFarmWatering>(),
                  ActionBasic::Find<ActionFarmHarvesting>()};
    return plot;
}

ElementGroupEntity* CropViews::AddField(engine::GameObject& go, float iconHeight) {
    auto* field = go.AddComponent<CropStageGroupEntity>();
    field->landIcon = AddLandIcon(*Child(go, "LandIcon", {0, iconHeight, 0})->GetGameObject());
    return field;
}
