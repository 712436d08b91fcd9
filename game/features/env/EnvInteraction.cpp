/*
 * Maps each character to the interaction it is in; Enter refuses a character that already has an
 * entry until Leave removes it.
 */
#include "game/features/env/EnvInteraction.h"

#include <map>

namespace {
std::map<Character*, IEnvInteract*>& Inside() {
    static std::map<Character*, IEnvInteract*> m;
    return m;
}
}  // namespace

bool EnvInteractRouter::Enter(Character* character, IEnvInteract* interaction) {
    if (!character || !interaction || Inside().count(character) || !interaction->CanEnter(character)) return false;
    // Stored before Begin, so Current already answers with this interaction during that call.
    Inside()[character] = interaction;
    interaction->Begin(character);
    return true;
}

void EnvInteractRouter::Leave(Character* character, IEnvInteract* interaction) {
    auto it = Inside().find(character);
    // Leaving an interaction the character is not in changes nothing.
    if (it == Inside().end() || it->second != interaction) return;
    interaction->End(character);
    Inside().erase(it);
}

IEnvInteract* EnvInteractRouter::Current(Character* character) {
    auto it = Inside().find(character);
    return it == Inside().end() ? nullptr : it->second;
}
