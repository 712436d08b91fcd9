#pragma once
// The room feature's static rules (least form: the treasure box look-up).
#include <cstdint>
#include <memory>

namespace Core::Model::WorldV2::Resource {
struct BoxOneInfo;
}

class RoomProgress {
public:
    // The last box of "box_config" with that id, or null.
    static std::shared_ptr<::Core::Model::WorldV2::Resource::BoxOneInfo> FindBox(int32_t boxId);
};
