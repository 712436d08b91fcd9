#include "social/sdk/SocialReliableMsgCacheImpl.h"

#include "data/db/DB.h"

namespace Com::Vantor::SocialSdk {

void SocialReliableMsgCacheImpl::Setup(const std::string& /*userId*/) {}

void SocialReliableMsgCacheImpl::InsertOrReplaceAll(const std::vector<TopicData>& items) { DB::ReplaceAll(items); }

std::vector<TopicData> SocialReliableMsgCacheImpl::Query() { return DB::Query<TopicData>().ToList(); }

}  // namespace Com::Vantor::SocialSdk
