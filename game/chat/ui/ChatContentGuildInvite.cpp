/*
 * Draws a clan invitation inside a chat row and reacts to its two buttons. Bind fills in the
 * sender, time and invitation texts, then ShowClan fills the clan part from the group cache or,
 * failing that, from the invitation itself. What ShowClan leaves in groupFull_ is what the details
 * and join buttons work with, so a click concerns the clan last drawn. While enabled, the card
 * listens for group changes and group replies and redraws the clan part when one matches the bound
 * invitation.
 */
#include "game/chat/ui/ChatContentGuildInvite.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/ChatViewExt.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialInfoCache.h"
#include "game/social/ClanDialogContexts.h"
#include "game/app/ServerClock.h"
#include "proto/game/response.pb.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/group/GroupDB.h"
#include "social/sdk/Constant.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::ui::Text* Label(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 0};
    return go->AddComponent<engine::ui::Text>();
}
// 0 when there is no clan config: the member label then ends in "/0", and OnButtonJoin reaches the
// "full" tip because no count is below 0.
int32_t MemberLimit() {
    auto config = SocialQueries::GetClanConfig();
    return config ? config->clanMemberLimit : 0;
}
}  // namespace

// Makes both heads up front; Bind later shows one of them, so a row can pass from an own message
// to another player's without rebuilding.
void ChatContentGuildInvite::Build(engine::GameObject& root) {
    auto* card = root.AddComponent<ChatContentGuildInvite>();
    for (bool left : {true, false}) {
        auto* go = engine::GameObject::Create(left ? "LeftHead" : "RightHead", root.GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        (left ? card->leftHeadItem : card->rightHeadItem) = engine::Ref<engine::GameObject>(go);
        ChatInviteHead& head = left ? card->leftHead : card->rightHead;
        head.userHead = engine::Ref<PlayerHeadItem>(go->AddComponent<PlayerHeadItem>());
        head.userName = engine::Ref<engine::ui::Text>(Label(*go, "Name"));
        auto* mark = engine::GameObject::Create("Gender", go->GetTransform());
        mark->AddComponent<engine::ui::RectTransform>();
        head.playerGenderMark = engine::Ref<PlayerGenderMark>(mark->AddComponent<PlayerGenderMark>());
    }
    card->timeText = engine::Ref<engine::ui::Text>(Label(root, "Time"));
    auto* avatar = engine::GameObject::Create("Avatar", root.GetTransform());
    avatar->AddComponent<engine::ui::RectTransform>();
    card->clanAvatar = engine::Ref<ClanAvatarFrame>(avatar->AddComponent<ClanAvatarFrame>());
    card->clanName = engine::Ref<engine::ui::Text>(Label(root, "ClanName"));
    card->clanMember = engine::Ref<engine::ui::Text>(Label(root, "ClanMember"));
    card->title = engine::Ref<engine::ui::Text>(Label(root, "Title"));
    card->contentText = engine::Ref<engine::ui::Text>(Label(root, "Content"));
    ui::AddButton(root, "Info", card, &ChatContentGuildInvite::OnButtonShowInfo);
    ui::AddButton(root, "Join", card, &ChatContentGuildInvite::OnButtonJoin);
}

// Covers a card destroyed while still subscribed: both delegates capture `this`. After an
// OnDisable the call does nothing.
ChatContentGuildInvite::~ChatContentGuildInvite() { Unsubscribe(); }

bool ChatContentGuildInvite::Shows(int32_t contentType) { return contentType == sk::Constant::Custom; }

void ChatContentGuildInvite::SetActive(bool active) {
    if (auto* go = SceneObject()) go->SetActive(active);
}

bool ChatContentGuildInvite::HasInvite() const { return inviteData_ != nullptr; }

// The click callback is ignored, since the card has its own buttons. The order matters at the end:
// inviteData_ must be set before ShowClan, which falls back on it.
void ChatContentGuildInvite::Bind(const ChatItemData& data, std::function<void()>) {
    if (!data.Message) return;
    // Rebinding the same message ends here and leaves the card as drawn, including the time label;
    // newer clan data comes through the subscriptions instead.
    if (message_ && message_->ClientMsgID == data.Message->ClientMsgID) return;
    message_ = data.Message;
    const bool own = sk::SocialHelper::IsSelf(message_->SendID);
    if (auto* r = rightHeadItem.Get()) r->SetActive(own);
    if (auto* l = leftHeadItem.Get()) l->SetActive(!own);
    const ChatInviteHead& head = own ? rightHead : leftHead;
    if (auto* h = head.userHead.Get()) h->SetHeadUrl(data.Sender.FaceURL);
    if (auto* n = head.userName.Get()) n->text = data.Sender.DisplayName();
    if (auto* g = head.playerGenderMark.Get()) g->SetGender(Gender(data.SenderEx.Gender));
    if (auto* t = timeText.Get()) {
        // SendTime is in milliseconds and the clock in seconds: with a clock of 1000 and a
        // SendTime of 940000 the age is 60. The clamp runs in 64 bits before the narrowing, so a
        // send time ahead of the clock gives 0 and a huge age stops at INT32_MAX.
        const int64_t seconds = ServerClock::Now() - message_->SendTime / 1000;
        t->text = ChatViewExt::GetIntervalByStamp(int32_t(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
    }
    auto invite = ChatViewExt::GetInviteData(*message_);
    if (!invite) {
        // Dropping the old invitation keeps the group delegates from redrawing the previous clan
        // on a card whose message holds no invitation.
        inviteData_.reset();
        SetActive(false);
        return;
    }
    inviteData_ = std::make_shared<response::InviteData>(std::move(*invite));
    if (auto* t = title.Get()) t->text = engine::Localization::Get(inviteData_->invitetitlekey());
    if (auto* t = contentText.Get()) t->text = engine::Localization::Get(inviteData_->invitekey());
    ShowClan(inviteData_->groupid());
}

// Reads inviteData_ without a check when the cache has no such group, so callers make sure it is
// set. Each call replaces groupFull_ as a whole.
void ChatContentGuildInvite::ShowClan(const std::string& groupId) {
    ++clanShows_;
    std::string face, name;
    uint32_t members = 0;
    if (auto cached = sk::GroupDB::LoadGroupInfoCache(groupId)) {
        groupFull_ = *cached;
        face = groupFull_.LocalGroup.FaceURL.value_or("");
        name = groupFull_.LocalGroup.GroupName.value_or("");
        members = groupFull_.LocalGroup.MemberCount;
    } else {
        // Cleared first so that no field of the previously shown clan survives next to the four
        // values the invitation provides.
        groupFull_ = {};
        groupFull_.LocalGroup.GroupID = inviteData_->groupid();
        groupFull_.LocalGroup.GroupName = inviteData_->groupname();
        groupFull_.LocalGroup.FaceURL = inviteData_->groupprofile();
        // A negative count becomes 0; cast directly, -1 would turn into 4294967295 and the clan
        // would look full.
        groupFull_.LocalGroup.MemberCount = uint32_t(std::max(0, inviteData_->membercount()));
        face = inviteData_->groupprofile();
        name = inviteData_->groupname();
        members = groupFull_.LocalGroup.MemberCount;
    }
    if (auto* a = clanAvatar.Get()) a->SetAvatar(face);
    if (auto* t = clanName.Get()) t->text = name;
    // Members over limit, for example "12/50".
    if (auto* t = clanMember.Get()) t->text = std::to_string(members) + "/" + std::to_string(MemberLimit());
}

// Hands over a copy of the group, so a later redraw of the card does not alter what the dialog was
// given.
void ChatContentGuildInvite::OnButtonShowInfo() {
    auto context = std::make_shared<ClanDetailContext>();
    context->group = groupFull_.LocalGroup;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, kDetailDialog);
}

// Checks in order: already in a clan, then room left, then the request. Being in a clan wins over
// a full one, so just one tip appears.
void ChatContentGuildInvite::OnButtonJoin() {
    if (SocialQueries::IsInClan()) {
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_apply_had_guild"));
        return;
    }
    // Strictly below the limit: with a limit of 50, 49 members still send the request and 50 lead
    // to the tip. The count is the one last drawn.
    if (int32_t(groupFull_.LocalGroup.MemberCount) < MemberLimit()) {
        DefaultSocialRequest::JoinGroup(groupFull_.LocalGroup.GroupID.value_or(""), "");
        return;
    }
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_full"));
}

void ChatContentGuildInvite::OnEnable() {
    // Guards against a second enable without a disable between, which would add the delegates
    // twice.
    if (subscribed_) return;
    subscribed_ = true;
    // inviteData_ can be null here, before the first bind or after a message without an
    // invitation. The event serves as a signal: ShowClan loads the group from the cache again and
    // does not use the event's values.
    groupUpdated_ = decltype(groupUpdated_)([this](const Core::Model::Social::LocalGroupEx& g) {
        if (inviteData_ && g.GroupID == inviteData_->groupid()) ShowClan(g.GroupID);
    });
    // The reply may carry no group, and its group may lack an id; neither matches a bound
    // invitation with a non-empty id.
    groupReply_ = decltype(groupReply_)(
        [this](const std::shared_ptr<sk::LocalGroupFull>& full, const std::optional<std::vector<sk::LocalGroupMember>>&) {
            if (full && inviteData_ && full->LocalGroup.GroupID.value_or("") == inviteData_->groupid())
                ShowClan(inviteData_->groupid());
        });
    SocialInfoCache::events().onGroupInfoChanged.Add(groupUpdated_);
    if (auto& group = sk::SocialController::Instance().group) group->listener->OnGroupInfoReq.Add(groupReply_);
}

void ChatContentGuildInvite::OnDisable() { Unsubscribe(); }

// Removes the same delegate objects that OnEnable added, which is why they are kept as members.
// The flag makes repeated calls harmless, as when OnDisable is followed by the destructor.
void ChatContentGuildInvite::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    SocialInfoCache::events().onGroupInfoChanged.Remove(groupUpdated_);
    if (auto& group = sk::SocialController::Instance().group) group->listener->OnGroupInfoReq.Remove(groupReply_);
}
