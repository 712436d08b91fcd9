#pragma once
// One-way reports of world events to the game server (queued on the request layer, no reply
// awaited): a vehicle crashing into an element or a character, a decoration used, a bird scared;
// and the bird operations: a bird element's crop update and the settlement of a bird photo.
#include <cstdint>
#include <vector>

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

class BirdOperations {
public:
    // What the photo dialog knows of one photographed bird.
    struct PhotoEntry {
        int32_t elementId = 0;  // the bird's element (its product map names the bird)
        int32_t groupId = 0;    // the element's group
        int32_t birdCfgId = 0;  // its bird configuration
        float coeff = 0;        // its photo coefficient
    };
    // A CropUpdate of the bird's element: its stage and, per product, what is still to come.
    static void SendBirdCropUpdate(int32_t elementId);
    // One settlement per element group, in first-seen order.
    static void SettlePhotoByGroup(const std::vector<PhotoEntry>& birds);
    // The birds of one group: each named by its element's first product. outputMap stays empty
    // until the dynamic outputs of "game_bird_photo" are available to fill it.
    static void SettlePhotoGroup(const std::vector<PhotoEntry>& birds);
    // Each named by its bird configuration; no outputs.
    static void SettlePhotoPlain(const std::vector<PhotoEntry>& birds);
};
