/*
 * Stores the topic counters through the kit's database; a save replaces the whole table, so topics
 * missing from the list lose their rows.
 */
#include "social/sdk/SocialReliableMsgCacheImpl.h"

#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

void SocialReliableMsgCacheImpl::Setup(const std::string& /*userId*/) {}

void SocialReliableMsgCacheImpl::InsertOrReplaceAll(const std::vector<TopicData>& items) { SocialSdk::Db().ReplaceAll(items); }

std::vector<TopicData> SocialReliableMsgCacheImpl::Query() { return SocialSdk::Db().Query<TopicData>().ToList(); }

}  // namespace Com::Vantor::SocialSdk
