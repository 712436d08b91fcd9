/*
 * Moves a character into and out of a ride or seat and keeps its `currentInteractable` in step.
 * Begin checks the request, records the object and hands over to the strategy for that kind of
 * character; End runs the same strategy backwards and then clears the record. The derived
 * strategies wrap the base one: they prepare the character before the object takes it and restore
 * it after the object lets go.
 */
#include "game/phone/EnvInteraction.h"

#include "game/survival/CharacterVehicle.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/CharacterPlayer.h"

void EnvInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    character->Vehicle().Dismount();
    interactable->Enter(character);
}

void EnvInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    interactable->Exit(character);
    character->Vehicle().Mount();
}

void NpcInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    if (auto* npc = dynamic_cast<CharacterNPC*>(character)) {
        npc->HideBoundObject();
        npc->facing_rotate = false;
        // Path-finding stops before the object takes the character, so the two don't both move it;
        // Exit passes the opposite flags.
        if (CharacterPathfind* path = npc->Pathfind()) path->SetAgentState(false, true);
    }
    EnvInteractStrategy::Enter(character, interactable);
}

void NpcInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    EnvInteractStrategy::Exit(character, interactable);
    if (auto* npc = dynamic_cast<CharacterNPC*>(character)) {
        npc->ShowBoundObject();
        npc->facing_rotate = true;
        // Facing is taken from the direction the character points in after the object released it.
        npc->SetFacing(npc->Forward());
        if (CharacterPathfind* path = npc->Pathfind()) path->SetAgentState(true, false);
    }
}

void PlayerInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    if (auto* player = dynamic_cast<CharacterPlayer*>(character)) {
        player->StopMovement();
        player->LockJoystick();
        player->DisableController();
        player->HideBoundObject();
    }
    // The player hooks bracket the use: OnPlayerEnter runs before the object's Enter, OnPlayerExit
    // after its Exit.
    interactable->OnPlayerEnter();
    EnvInteractStrategy::Enter(character, interactable);
}

void PlayerInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    EnvInteractStrategy::Exit(character, interactable);
    interactable->OnPlayerExit();
    if (auto* player = dynamic_cast<CharacterPlayer*>(character)) {
        player->UnlockJoystick();
        player->EnableController();
        player->ShowBoundObject();
    }
}

bool EnvInteraction::Begin(Character* character, IEnvInteractable* interactable) {
    if (!character || !interactable || character->currentInteractable || !interactable->CanInteract(character))
        return false;
    // Recorded before the strategy runs, so Current already names the object during Enter; End
    // clears it only after Exit.
    character->currentInteractable = interactable;
    StrategyFor(character).Enter(character, interactable);
    return true;
}

void EnvInteraction::End(Character* character, IEnvInteractable* interactable) {
    if (!character || !interactable || character->currentInteractable != interactable) return;
    StrategyFor(character).Exit(character, interactable);
    character->currentInteractable = nullptr;
}

IEnvInteractable* EnvInteraction::Current(Character* character) {
    return character ? character->currentInteractable : nullptr;
}

// Characters that are not players get the NPC strategy, whose casts skip the NPC steps for other
// kinds.
EnvInteractStrategy& EnvInteraction::StrategyFor(Character* character) {
    static NpcInteractStrategy npc;
    static PlayerInteractStrategy player;
    if (dynamic_cast<CharacterPlayer*>(character)) return player;
    return npc;
}
