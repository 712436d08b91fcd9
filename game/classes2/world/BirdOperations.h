#pragma once
// Bird requests (least form): the fright of perched birds ("element.bird.terrify"), the photo
// settlement ("gameplay.bird.settle": bird ids and coefficients, the outputs) and the catch of a
// fleeing bird (one crop update of the bird crop with every product's remaining amount, in the
// player's name).
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "proto/general_proto_msg.pb.h"

class HomelandBird;

namespace BirdOperations {
// The request queue (`RequestSender.Enqueue`); unset: requests are logged and dropped.
inline std::function<void(ws_proto::Req)> Sender;
void SendBirdTerrify(int32_t count);
// (birdId, coefficient) per photographed bird, in order; the outputs (item key -> count).
void BirdPhotoReport(const std::vector<std::pair<int32_t, float>>& entries, const std::map<int32_t, int64_t>& outputs = {});
}  // namespace BirdOperations

namespace BirdCatch {
// The crop update of the bird's crop; false when it has no crop data.
bool Send(const HomelandBird& bird);
}  // namespace BirdCatch
