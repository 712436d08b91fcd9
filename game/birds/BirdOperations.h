#pragma once
// The bird operations: the fright of perched birds ("element.bird.terrify"), a bird element's crop
// update (what is still to come of each product, in the player's name) and the settlement of a
// bird photo ("gameplay.bird.settle"). Requests go to `Sender` when set, else to the request queue.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "proto/general_proto_msg.pb.h"

class HomelandBird;

class BirdOperations {
public:
    // What the photo dialog knows of one photographed bird.
    struct PhotoEntry {
        int32_t elementId = 0;  // the bird's element (its product map names the bird)
        int32_t groupId = 0;    // the element's group
        int32_t birdCfgId = 0;  // its bird configuration
        float coeff = 0;        // its photo coefficient
    };
    // Where requests go instead of the request queue (tests, the login's sender).
    static inline std::function<void(ws_proto::Req)> Sender;

    static void SendBirdTerrify(int32_t count);
    // A CropUpdate of the bird's element: its stage and, per product, what is still to come.
    static void SendBirdCropUpdate(int32_t elementId);
    // One settlement per element group, in first-seen order.
    static void SettlePhotoByGroup(const std::vector<PhotoEntry>& birds);
    // The birds of one group: each named by its element's first product, each rolling the event
    // extras of "game_bird_photo" with one point; the extras are published, then sent.
    static void SettlePhotoGroup(const std::vector<PhotoEntry>& birds);
    // Each named by its bird configuration; no outputs.
    static void SettlePhotoPlain(const std::vector<PhotoEntry>& birds);
};

namespace BirdCatch {
// The crop update of the bird's crop; false when it has no crop data.
bool Send(const HomelandBird& bird);
}  // namespace BirdCatch
