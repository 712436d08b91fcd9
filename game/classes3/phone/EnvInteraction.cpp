/*
 * Puts characters into and out of interactable objects, with at most one object per character
 * recorded in a shared map. Begin checks and records the pair, then runs the strategy chosen by
 * the character's type; End accepts only the recorded pair and reverses it. Both strategies wrap
 * the base steps, which dismount the vehicle on entry and mount it again on exit. The map owns
 * neither side, so a pair has to be ended before either object is destroyed.
 */
#include "game/classes3/phone/EnvInteraction.h"

#include <map>

#include "game/classes2/common/CharacterVehicle.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/CharacterPlayer.h"

namespace {
// Each character's `currentInteractable`.
std::map<Character*, IEnvInteractable*>& InUse() {
    static std::map<Character*, IEnvInteractable*> m;
    return m;
}
}  // namespace

void EnvInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    character->Vehicle().Dismount();
    interactable->Enter(character);
}

void EnvInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    interactable->Exit(character);
    character->Vehicle().Mount();
}

void NpcInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    // The flags are the reverse of those in Exit, so the two calls must stay paired.
    if (auto* npc = dynamic_cast<CharacterNPC*>(character))
        if (CharacterPathfind* path = npc->Pathfind()) path->SetAgentState(false, true);
    EnvInteractStrategy::Enter(character, interactable);
}

void NpcInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    EnvInteractStrategy::Exit(character, interactable);
    if (auto* npc = dynamic_cast<CharacterNPC*>(character)) {
        // Keeps the direction the character has after leaving the object, before the agent state
        // changes back.
        npc->SetFacing(npc->Forward());
        if (CharacterPathfind* path = npc->Pathfind()) path->SetAgentState(true, false);
    }
}

void PlayerInteractStrategy::Enter(Character* character, IEnvInteractable* interactable) {
    // Control is taken before the object reacts, and Exit gives it back last, so joystick input
    // does not interfere in between.
    if (auto* player = dynamic_cast<CharacterPlayer*>(character)) {
        player->StopMovement();
        player->LockJoystick();
        player->DisableController();
    }
    interactable->OnPlayerEnter();
    EnvInteractStrategy::Enter(character, interactable);
}

void PlayerInteractStrategy::Exit(Character* character, IEnvInteractable* interactable) {
    EnvInteractStrategy::Exit(character, interactable);
    interactable->OnPlayerExit();
    if (auto* player = dynamic_cast<CharacterPlayer*>(character)) {
        player->UnlockJoystick();
        player->EnableController();
    }
}

bool EnvInteraction::Begin(Character* character, IEnvInteractable* interactable) {
    // A character already in an interaction is refused, even for the same object, until End has
    // run.
    if (!character || !interactable || InUse().count(character) || !interactable->CanInteract(character)) return false;
    // Recorded before Enter, so Current already returns the object while Enter runs.
    InUse()[character] = interactable;
    StrategyFor(character).Enter(character, interactable);
    return true;
}

void EnvInteraction::End(Character* character, IEnvInteractable* interactable) {
    auto it = InUse().find(character);
    if (it == InUse().end() || it->second != interactable) return;
    StrategyFor(character).Exit(character, interactable);
    // Erased only after Exit, so a Begin made during it is still refused.
    InUse().erase(character);
}

IEnvInteractable* EnvInteraction::Current(Character* character) {
    auto it = InUse().find(character);
    return it == InUse().end() ? nullptr : it->second;
}

EnvInteractStrategy& EnvInteraction::StrategyFor(Character* character) {
    static NpcInteractStrategy npc;
    static PlayerInteractStrategy player;
    // Whatever is not a player gets the NPC strategy, whose own cast skips the pathfinding for
    // other types.
    if (dynamic_cast<CharacterPlayer*>(character)) return player;
    return npc;
}
