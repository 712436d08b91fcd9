#pragma once
// A store of the per-topic counters, kept between sessions.
#include <string>
#include <vector>

#include "network/reliable/TopicData.h"

namespace Vantor::server_message_process::Core {

class ReliableCacheInterface {
public:
    virtual ~ReliableCacheInterface() = default;
    // Prepares the store for one user.
    virtual void Setup(const std::string& userId) = 0;
    // Stores the given records, replacing any stored ones.
    virtual void InsertOrReplaceAll(const std::vector<TopicData>& items) = 0;
    // The stored records, possibly none.
    virtual std::vector<TopicData> Query() = 0;
};

}  // namespace Vantor::server_message_process::Core
