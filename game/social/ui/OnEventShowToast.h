#pragma once
// Toasts for the replies about joining a clan: "social.group.join" (code 1 applied, 355 no such
// clan) and a clan lookup that found no clan.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/kit/WrappedEngineBehaviour.h"

namespace ws_proto {
class GeneralMsgData;
}
namespace Com::Vantor::SocialSdk {
struct LocalGroupFull;
struct LocalGroupMember;
}  // namespace Com::Vantor::SocialSdk

class OnEventShowToast : public WrappedEngineBehaviour {
public:
    static constexpr const char* kJoinEvent = "social.group.join";
    static constexpr int32_t kApplied = 1;
    static constexpr int32_t kNoSuchClan = 355;

    void OnJoinReply(const ws_proto::GeneralMsgData& reply);
    void OnGroupInfoReply(const std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull>& group,
                          const std::optional<std::vector<Com::Vantor::SocialSdk::LocalGroupMember>>& members);

    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t joinSubscription_ = 0;
    bool subscribed_ = false;
};
