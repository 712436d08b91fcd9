/*
 * Fills the social sandbox with a fixed cast of users, one clan and one world channel, then adds
 * players to them. Seed builds the shared state first, installs a check on outgoing chat messages
 * and opens two scripted users' connections; AddPlayer later joins further players to the same
 * clan and world lists. A player's text pushed to a scripted connection is answered by a message
 * sent back through SocialServer as an ordinary frame. Seed, AddPlayer and AnswersSent hold the
 * server's mutex while they touch this state.
 */
#include "sandbox/social/SocialSeeds.h"

#include <mutex>
#include <vector>

#include "proto/social_proto_msg.pb.h"
#include "sandbox/social/SocialFriends.h"
#include "sandbox/social/SocialGroups.h"
#include "sandbox/social/SocialServer.h"

namespace sandbox {

namespace sw = social_sdk_ws;

namespace {
constexpr int32_t kSendMsg = 1003;
constexpr int32_t kPushMsg = 2001;
constexpr int32_t kTextTypes[] = {101, 106, 114};
constexpr int32_t kRevoke = 111;
// Lower levels rank higher: the clan's manager is seeded at 50 and its plain members at 99, so a
// level above 50 has no manager rights.
constexpr int32_t kManagerLevel = 50;

bool IsText(int32_t contentType) {
    for (int32_t t : kTextTypes)
        if (t == contentType) return true;
    return false;
}
}  // namespace

// A seeded user's connection inside the service: reads what is pushed to it and answers texts.
struct SocialSeeds::Answerer {
    SocialServer* service = nullptr;
    SocialSeeds* seeds = nullptr;
    std::string user;
    std::string nickname;
    uint64_t connection = 0;
    uint32_t sent = 0;
    // Above zero only while Answer is inside OnFrame; pushes that reach this connection during
    // that call are not answered, which stops replies from nesting.
    int depth = 0;

    void OnPush(const std::string& bytes) {
        sw::Resp resp;
        if (!resp.ParseFromString(bytes) || resp.identifier() != kPushMsg || !resp.has_pushdata()) return;
        const sw::GeneralMsgData& push = resp.pushdata();
        if (push.event() != "im.msg.receive") return;
        sw::MsgData msg;
        if (!msg.ParseFromString(push.data()) || !IsText(msg.contenttype())) return;
        // Only the player is answered: seeded users never talk among themselves.
        if (!seeds->players_.count(msg.sendid()) || depth > 0) return;
        // Session type 1 is one-to-one and must name this user as receiver; other types need a
        // group id instead.
        const bool toMe = msg.sessiontype() == 1 && msg.recvid() == user;
        const bool inGroup = msg.sessiontype() != 1 && !msg.groupid().empty();
        if (!toMe && !inGroup) return;
        Answer(msg);
    }

    void Answer(const sw::MsgData& to) {
        sw::MsgData m;
        // The counter keeps ids distinct per user: the first two answers end in "-1" and "-2".
        m.set_clientmsgid("seed-" + user + "-" + std::to_string(++sent));
        m.set_sendid(user);
        m.set_sessiontype(to.sessiontype());
        if (to.sessiontype() == 1) {
            m.set_recvid(to.sendid());
        } else {
            m.set_recvid(to.groupid());
            m.set_groupid(to.groupid());
        }
        m.set_msgfrom(100);
        m.set_contenttype(101);
        // Only type 101 content is quoted back; the other accepted types, 106 and 114, get "..."
        // in its place.
        const std::string said = to.contenttype() == 101 ? to.content() : std::string("...");
        m.set_content("Hi " + PlayerNickname(to.sendid()) + "! You said: " + said);
        // A text sent at 5000 is answered with 6000, so the reply is stamped later than what it
        // answers.
        m.set_sendtime(to.sendtime() + 1000);
        m.set_createtime(to.sendtime() + 1000);
        m.set_senderplatformid(2);
        m.set_sendernickname(nickname);
        sw::Req req;
        req.set_identifier(kSendMsg);
        sw::SendMsgReq* send = req.mutable_sendmsgreq();
        send->set_event("chat.send");
        send->set_topic(sw::TopicType(3));
        send->set_data(m.SerializeAsString());
        ++depth;
        service->OnFrame(connection, req.SerializeAsString());
        --depth;
    }
};

SocialSeeds::SocialSeeds(SocialServer& service, SocialFriends& friends, SocialGroups& groups)
    : service_(service), friends_(friends), groups_(groups) {}

// The send check captures this object and the connection callbacks hold raw Answerer pointers, so
// both are detached before the members go. The service must therefore outlive this object.
SocialSeeds::~SocialSeeds() {
    service_.Chat().SetSendCheck(nullptr);
    for (auto& [user, a] : answerers_) service_.Close(a->connection);
}

std::string SocialSeeds::PlayerNickname(const std::string& player) { return "Player " + player; }

void SocialSeeds::OpenAnswerer(const std::string& user, const std::string& nickname) {
    auto a = std::make_unique<Answerer>();
    a->service = &service_;
    a->seeds = this;
    a->user = user;
    a->nickname = nickname;
    const std::string token = "seed-token-" + user;
    service_.AddToken(token, user);
    SocialServer::Handshake h;
    h.token = token;
    h.platformID = "2";
    h.nacosGroup = "sandbox";
    h.appId = "71";
    h.cookie = "Basic-Info=seed";
    // Moving the unique_ptr into the map leaves the Answerer at the same address, so the
    // callback's pointer stays valid.
    Answerer* raw = a.get();
    a->connection = service_.Open(h, [raw](const std::string& bytes) { raw->OnPush(bytes); });
    answerers_[user] = std::move(a);
}

void SocialSeeds::Seed(const std::string& player, const Options& options) {
    std::lock_guard lock(service_.Mutex());
    player_ = player;
    const std::vector<std::pair<std::string, std::string>> people = {
        {kFriend, "Mira"}, {kOwner, "Oren"}, {kManager, "Lina"}, {kMember, "Tavi"}, {kApplicant, "Juno"}, {kStranger, "Rhea"}};
    for (const auto& [id, name] : people) {
        friends_.AddUser(id, name);
        groups_.SetNickname(id, name);
    }
    groups_.AddGroup(kClan, kOwner);
    groups_.AddMember(kClan, kManager, kManagerLevel);
    groups_.AddMember(kClan, kMember, 99);
    groups_.AddMember(kClan, kFriend, 99);
    groups_.AddApplication(kClan, kApplicant);
    // The chat side takes its own member list, kept here beside the group tables; the applicant
    // and the stranger are not in it. Both lists must be filled before SeedPlayer, which appends
    // the player and hands them to the chat.
    clan_ = {kOwner, kManager, kMember, kFriend};
    world_ = {kFriend};
    SeedPlayer(player, options);
    service_.Chat().SetLoginSync(true);

    service_.Chat().SetSendCheck([this](const std::string& user, const sw::MsgData& msg) {
        // Revocations skip the friendship and mute rules, so they pass even in a muted group.
        if (msg.contenttype() == kRevoke) return 0;
        return CheckSend(user, msg.sessiontype(), msg.recvid(), msg.groupid());
    });
    OpenAnswerer(kFriend, "Mira");
    OpenAnswerer(kOwner, "Oren");
}

void SocialSeeds::AddPlayer(const std::string& player, const Options& options) {
    std::lock_guard lock(service_.Mutex());
    // Seeding a player twice would append a second entry to the member lists, so a known player is
    // left as is and the new options are ignored.
    if (!players_.count(player)) SeedPlayer(player, options);
}

void SocialSeeds::SeedPlayer(const std::string& player, const Options& options) {
    players_.insert(player);
    friends_.MakeFriends(player, kFriend);
    friends_.Watch(player, kFriend, 1);
    if (options.playerInClan) {
        groups_.AddMember(kClan, player, 99);
        clan_.push_back(player);
    }
    service_.Chat().SetGroupMembers(kClan, clan_);

    // The world channel: a stored world conversation of the player, the friend listening in it.
    world_.push_back(player);
    service_.Chat().SetGroupMembers(kWorld, world_);
    sw::Conversation world;
    world.set_conversationid(std::string("group_") + kWorld);
    world.set_owneruserid(player);
    world.set_conversationtype(8);
    world.set_groupid(kWorld);
    service_.Chat().SetConversation(player, world);
}

// Returns 0 when the message may go, otherwise an error code. One-to-one messages need the
// receiver in the sender's own friend list. In a muted group of session type 5, levels 1 and 50
// may speak, while 99 and non-members (level 0) get kGroupMuted. Other session types pass
// unchecked.
int32_t SocialSeeds::CheckSend(const std::string& user, int32_t sessionType, const std::string& recvId,
                               const std::string& groupId) const {
    if (sessionType == 1) return friends_.FriendsOf(user).count(recvId) ? 0 : kNotFriend;
    if (sessionType == 5 && !groupId.empty() && groups_.Exists(groupId) && groups_.Get(groupId).info.muteswitch() == 1) {
        const int32_t level = groups_.RoleLevelOf(groupId, user);
        if (level == 0 || level > kManagerLevel) return kGroupMuted;
    }
    return 0;
}

void SocialSeeds::SetGroupMuted(const std::string& groupId, bool muted) { groups_.SetMuteSwitch(groupId, muted ? 1 : 0); }

// Counts answers attempted: the counter rises before the frame is handed to the service, whatever
// becomes of it.
size_t SocialSeeds::AnswersSent() const {
    std::lock_guard lock(service_.Mutex());
    size_t n = 0;
    for (const auto& [user, a] : answerers_) n += a->sent;
    return n;
}

}  // namespace sandbox
