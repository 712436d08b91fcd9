#pragma once
// Per-topic counters of the reliable message layer.
#include <cstdint>

namespace Vantor::server_message_process::Core {

struct TopicData {
    int32_t Id = 0;
    // Highest id of the topic delivered in order; 0 when nothing has been delivered.
    int32_t Local = 0;
    // Highest id of the topic known to exist.
    int32_t Server = 0;

    friend bool operator==(const TopicData&, const TopicData&) = default;
};

}  // namespace Vantor::server_message_process::Core
