/*
 * Passes Init and Shutdown on to the player, if set, recording both.
 */
#include "game/homeland/RoleManager.h"

#include "game/survival/CharacterPlayer.h"

void RoleManager::Init() {
    calls.push_back("Init");
    if (player) player->Init();
}

void RoleManager::Shutdown() {
    calls.push_back("Shutdown");
    if (player) player->Release();
}
