#pragma once
// The social service's messages (package social_sdk_ws), reachable from the social kit's
// namespace as well.
#include "proto/social_proto_msg.pb.h"

namespace Com::Vantor::SocialSdk {
using namespace ::social_sdk_ws;
}  // namespace Com::Vantor::SocialSdk
