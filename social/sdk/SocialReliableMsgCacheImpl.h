#pragma once
// The reliable layer's topic counters kept in the player's local database (table TopicData).
#include <string>
#include <vector>

#include "engine/base/Reflection.h"
#include "network/reliable/ReliableCacheInterface.h"

// The table "TopicData": no key, one row per topic as the store writes it.
namespace Vantor::server_message_process::Core {
ENGINE_REFLECT(TopicData, ENGINE_PROP(Id), ENGINE_PROP(Local), ENGINE_PROP(Server))
}

namespace Com::Vantor::SocialSdk {

using ::Vantor::server_message_process::Core::TopicData;

class SocialReliableMsgCacheImpl : public ::Vantor::server_message_process::Core::ReliableCacheInterface {
public:
    // Nothing: the database is already the player's own.
    void Setup(const std::string& userId) override;
    // Replaces the stored rows with `items`, in one transaction (one row per topic).
    void InsertOrReplaceAll(const std::vector<TopicData>& items) override;
    // Every row in storage order; files written by older versions may hold several rows of one
    // topic, of which the layer keeps the last.
    std::vector<TopicData> Query() override;
};

}  // namespace Com::Vantor::SocialSdk
