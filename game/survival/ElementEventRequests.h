#pragma once
// One-way reports of world events to the game server (queued on the request layer, no reply
// awaited): a vehicle crashing into an element or a character, a decoration used, a bird scared.
// The bird operations are BirdOperations.
#include <cstdint>

class ElementEventRequests {
public:
    // "element.use.equip.crash": the element and the current land.
    static void SendEquipCrash(int32_t elementId, int32_t equipId);
    // "element.use.equip.crash.npc": the character; no land.
    static void SendEquipCrashNpc(int32_t characterId, int32_t equipId);
    // "element.decorate.interact".
    static void SendDecorateInteract(int32_t operatorId, int32_t elementId);
    // "element.bird.terrify".
    static void SendBirdTerrify(int32_t count);
};
