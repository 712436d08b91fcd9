#pragma once
// The outputs an element operation gained locally (item key -> count, event extras included),
// published after its result event. The map is the request's and lives only during the publish.
#include <cstdint>

#include <google/protobuf/map.h>

struct LocalOutputEvent {
    const google::protobuf::Map<int32_t, int64_t>* outputMap = nullptr;
};
