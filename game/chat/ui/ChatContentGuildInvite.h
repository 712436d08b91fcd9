#pragma once
// The clan invitation card of a chat row (custom messages, 110): the sender, the time, the
// clan's avatar, name and member count, a title and a text, "details" and "join". The clan part
// shows the cached clan when there is one, else the invitation's own values, and follows newer
// clan information while the card is shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/chat/ChatItemData.h"
#include "social/group/LocalGroup.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
namespace response {
class InviteData;
}
class ClanAvatarFrame;
class PlayerGenderMark;
class PlayerHeadItem;

// The sender's head on an invitation card.
struct ChatInviteHead {
    engine::Ref<PlayerHeadItem> userHead;
    engine::Ref<engine::ui::Text> userName;
    engine::Ref<PlayerGenderMark> playerGenderMark;
};

class ChatContentGuildInvite : public WrappedEngineBehaviour, public IChatSubContent {
public:
    static constexpr float kHeight = 260.0f;
    static constexpr const char* kDetailDialog = "ClanJoinDetailDialog";
    static void Build(engine::GameObject& root);

    engine::Ref<engine::GameObject> leftHeadItem;
    engine::Ref<engine::GameObject> rightHeadItem;
    // The sender's head: on the left for other players, on the right for the player.
    ChatInviteHead leftHead;
    ChatInviteHead rightHead;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<ClanAvatarFrame> clanAvatar;
    engine::Ref<engine::ui::Text> clanName;
    engine::Ref<engine::ui::Text> clanMember;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> contentText;

    ~ChatContentGuildInvite() override;

    static bool Shows(int32_t contentType);
    bool CanShow(int32_t contentType) const override { return Shows(contentType); }
    void SetActive(bool active) override;
    void Bind(const ChatItemData& data, std::function<void()> onClick) override;
    void OnButtonShowInfo();
    void OnButtonJoin();

    void OnEnable() override;
    void OnDisable() override;

    const Com::Vantor::SocialSdk::LocalGroupFull& GroupFull() const { return groupFull_; }
    bool HasInvite() const;
    // Times the clan part was drawn.
    int ClanShows() const { return clanShows_; }

private:
    void ShowClan(const std::string& groupId);
    void Unsubscribe();

    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> message_;
    std::shared_ptr<response::InviteData> inviteData_;
    Com::Vantor::SocialSdk::LocalGroupFull groupFull_;
    engine::Delegate<void(const Core::Model::Social::LocalGroupEx&)> groupUpdated_;
    engine::Delegate<void(const std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull>&,
                          const std::optional<std::vector<Com::Vantor::SocialSdk::LocalGroupMember>>&)>
        groupReply_;
    bool subscribed_ = false;
    int clanShows_ = 0;
};
