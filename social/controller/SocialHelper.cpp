/*
 * Builds request identities from SocialSdk's current user and clock: SelfCommId puts the id from
 * UserId and a number from NewOperationId into one CommID.
 */
#include "social/controller/SocialHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

void SocialSdkLog::LogTest(const std::string& text) { engine::Log::Info("[SocialSDK] " + text); }

std::string SocialHelper::UserId() { return SocialSdk::SelfUserId(); }

// Whole seconds scaled up, so the last three digits are zero: 1700000000 gives 1700000000000.
int64_t SocialHelper::GetMillionSeconds() { return SocialSdk::ServerTimestamp() * 1000; }

std::string SocialHelper::NewOperationId() {
    int64_t t = GetMillionSeconds();
    // The clock moves in steps of a second, so this random part is what separates ids made within
    // one second; equal ids are unlikely but possible.
    int64_t r = engine::Random::Range(0, 2147483647);
    return std::to_string(t + r);
}

social_sdk_ws::CommID SocialHelper::SelfCommId() {
    social_sdk_ws::CommID id;
    std::string self = UserId();
    id.set_opuserid(self);
    id.set_fromuserid(self);
    id.set_operationid(NewOperationId());
    return id;
}

bool SocialHelper::IsSelf(const std::string& userId) { return UserId() == userId; }

}  // namespace Com::Vantor::SocialSdk
