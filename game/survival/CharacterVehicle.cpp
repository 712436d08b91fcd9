/*
 * Keeps a character's board in step with the land's running effects. A change of those effects
 * calls Refresh, which works out whether the role's vehicle effect is in force, stores the answer
 * in the character's data and then mounts or dismounts. Mount and Dismount check the riding flag
 * and the board reference first, so repeated refreshes change nothing once the state is right.
 */
#include "game/survival/CharacterVehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/homeland/WorldEffectLogic.h"
#include "game/survival/RoleQuery.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/VehicleInteract.h"
#include "model/Effect.h"
#include "model/RoleBird.h"

CharacterVehicle::CharacterVehicle(Character* character) : character_(character) {}

VehicleInteract* CharacterVehicle::Board() const { return board_.Get(); }

void CharacterVehicle::Subscribe() {
    Unsubscribe();
    auto land = HomelandContext::LandDetail;
    if (!land || !land->Effects) return;
    // The bundle itself is kept so that Unsubscribe takes the listener off the same object, even
    // when the context has moved on to another land by then.
    effects_ = land->Effects;
    listener_ = engine::Delegate<void()>(this, &CharacterVehicle::Refresh);
    effects_->runningEffects.onSimpleValueChanged.Add(listener_);  // Unsubscribe took it out
}

void CharacterVehicle::Unsubscribe() {
    if (effects_) effects_->runningEffects.UnRegisterEvent(listener_);
    effects_.reset();
}

void CharacterVehicle::Refresh() {
    if (!character_) return;
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> role;
    if (RoleQuery::TryGetPlayerRole(character_->Id(), role) && role) {
        bool enabled = false;
        if (auto* effects = EffectDataExtensions::Effects(); effects && effects->runningEffects.ContainsKey(role->VehicleEffectId)) {
            const std::shared_ptr<homeland_model::EffectData>* effect = effects->effectMap.Find(role->VehicleEffectId);
            // A running effect without data in the map counts as enabled; only data that is found
            // and expired turns the vehicle off.
            enabled = !(effect && *effect && EffectDataExtensions::IsExpired(**effect));
        }
        character_->Data().VehicleEnabled = enabled;
    }
    // During a request the board stays as it is. The flag is already stored, so the next Refresh
    // without a request acts on it.
    if (character_->CurrentRequest()) return;
    if (character_->Data().VehicleEnabled)
        Mount();
    else
        Dismount();
}

void CharacterVehicle::Mount() {
    if (!character_ || character_->Data().IsRiding || !character_->Data().VehicleEnabled || board_.Get()) return;
    if (!engine::Template::IsRegistered(config_.templateName)) {
        if (!warnedTemplate_) engine::Log::Warning("vehicle: no template \"" + config_.templateName + "\"");
        warnedTemplate_ = true;
        return;
    }
    engine::GameObject* go = engine::Instantiate(config_.templateName, character_->GetTransform());
    auto* board = go->GetComponent<VehicleInteract>();
    if (!board) board = go->AddComponent<VehicleInteract>();
    // Starting from zero scale keeps the board from showing at full size before PlayAppear.
    go->GetTransform()->SetLocalScale({0, 0, 0});
    board->Bind(config_, character_);
    board_ = engine::Ref<VehicleInteract>(board);
    character_->Data().IsRiding = true;
    board->PlayAppear();
    character_->MountVehicle(config_);
}

void CharacterVehicle::Dismount() {
    VehicleInteract* board = board_.Get();
    if (!character_ || !character_->Data().IsRiding || !board) return;
    character_->Data().IsRiding = false;
    board->PlayDisappear();
    // The reference is dropped while the old board may still be playing its exit, so board_ does
    // not hold back a Mount that follows soon.
    board_ = {};
    character_->DismountVehicle();
}

void CharacterVehicle::OnAnimTrigger(const std::string& id) {
    if (!character_ || !character_->Data().IsRiding || id != "Skate_Up") return;
    if (CharacterAnim* anim = character_->Anim()) anim->SetVehicleLayerWeight(1);
}

void CharacterVehicle::SetVisible(bool visible) {
    if (VehicleInteract* board = board_.Get()) board->GetGameObject()->SetActive(visible);
}
