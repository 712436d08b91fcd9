#pragma once
// The clan's applications: unhandled applicants to the clan, oldest first, accepted or refused
// one by one (the row leaves at once), reloaded on every application or clan information event;
// the joined clan's member count.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/FriendApplicationPanel.h"
#include "social/group/LocalGroup.h"

namespace engine::ui {
class Text;
}

class ClanApplicationPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> contentRect;
    engine::Ref<engine::ui::Text> memberCountText;
    engine::Ref<engine::GameObject> emptyPanel;

    ~ClanApplicationPanel() override;
    void Init(const std::string& groupId);
    void Refresh();
    std::vector<ApplicationPlayerView*> Rows() const;

    static ClanApplicationPanel* Build(engine::GameObject& root);

private:
    void Subscribe();
    std::string groupId_;
    std::vector<engine::Ref<ApplicationPlayerView>> rows_;
    bool subscribed_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroupRequest&)> request_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalAdminGroupRequest&)> handled_;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> info_;
};
