/*
 * Plays the server side of a mailbox for one user. The constructor fills mails_ with sample mails,
 * SyncPush and AddMail build messages for the caller to send, and Handle answers claims and
 * deletions while tallying granted items in bag_. Serve hooks Handle into a server and carries the
 * growth of bag_ over into the user's item records. The public calls that touch this state lock
 * mutex_ themselves.
 */
#include "sandbox/game/MailScenario.h"

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameMessage.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
constexpr int64_t kHour = 3600, kDay = 24 * kHour;

// Status 0 means not yet claimed; Handle sets 1 on a claim, and only then can the mail be deleted.
response::MailItem Mail(uint64_t id, int32_t type, std::string receiver, int64_t sent, int64_t expire) {
    response::MailItem m;
    m.set_mailid(id);
    m.set_type(type);
    m.set_receiverid(std::move(receiver));
    m.set_sendtime(sent);
    m.set_expiretime(expire);
    m.set_status(0);
    return m;
}

// The language entry is created on first use. A second call for the same language replaces title
// and content but appends to the title values.
void Text(response::MailItem& m, const std::string& lang, const std::string& title, const std::string& content,
          std::vector<std::string> titleValues = {}) {
    auto& c = (*m.mutable_contentmap())[lang];
    c.set_title(title);
    c.set_content(content);
    for (auto& v : titleValues) c.add_titlevalue(v);
}

public_::Item Item(int32_t id, int32_t type, int64_t count, int32_t lv = 0) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(count);
    item.set_lv(lv);
    return item;
}
}  // namespace

// All times are relative to now, so the mails keep the same ages whenever the scenario starts.
MailScenario::MailScenario(int32_t userId, int64_t now) : userId_(userId), now_(now) {
    const std::string self = std::to_string(userId);
    auto notice = Mail(kNotice, 1, "all", now - 2 * kHour, now + 5 * kHour);
    Text(notice, "en", "Maintenance", "The servers rest tonight.");
    // Sent 3540 seconds ago, just under an hour, while the model mail below is 25 hours old, just
    // over a day.
    auto reward = Mail(kReward, 2, self, now - 59 * 60, now + 7 * kDay);
    Text(reward, "en", "A gift", "Coins and a friend.");
    *reward.add_itemlist() = Item(kCoinId, kCoinType, kCoins);
    *reward.add_itemlist() = Item(kAnimalModel, kAnimalType, 1, 2);
    auto model = Mail(kModel, 3, self, now - 25 * kHour, now + 3 * kDay);
    Text(model, "en", "mail_title_level", "mail_body_level", {"3", "Farm"});
    // Addressed to user 999, so for any other user it is left out of the sync and cannot be
    // claimed.
    auto other = Mail(kOther, 2, "999", now - kHour, now + kDay);
    Text(other, "en", "Not yours", "");
    *other.add_itemlist() = Item(kCoinId, kCoinType, 5);
    // Expired 10 seconds before now: it belongs to the user but fails Visible.
    auto expired = Mail(kExpired, 2, self, now - 9 * kDay, now - 10);
    Text(expired, "en", "Too late", "");
    *expired.add_itemlist() = Item(kCoinId, kCoinType, 7);
    for (auto* m : {&notice, &reward, &model, &other, &expired}) mails_[m->mailid()] = *m;
}

// Filters by receiver only, not by expiry. For a user other than 999 the initial sync holds four
// of the five mails, the expired one included.
ws_proto::GeneralMsgData MailScenario::SyncPush() const {
    std::lock_guard lock(mutex_);
    response::MailSync sync;
    for (const auto& [id, mail] : mails_)
        if (mail.receiverid() == "all" || mail.receiverid() == std::to_string(userId_)) *sync.add_maillist() = mail;
    return GameMessage("mail.sync", sync.SerializeAsString());
}

// A mail with an id already present replaces the old one, status included. The message is
// returned, not sent.
ws_proto::GeneralMsgData MailScenario::AddMail(const response::MailItem& mail) {
    std::lock_guard lock(mutex_);
    mails_[mail.mailid()] = mail;
    response::MailChange change;
    change.set_optype(public_::OpType_Add);
    *change.add_mailitem() = mail;
    return GameMessage("mail.change", change.SerializeAsString());
}

// Expiry is inclusive: a mail expiring exactly at now_ still counts. Does not lock, so the caller
// must hold mutex_.
bool MailScenario::Visible(const response::MailItem& mail) const {
    return mail.expiretime() >= now_ && (mail.receiverid() == "all" || mail.receiverid() == std::to_string(userId_));
}

std::vector<ws_proto::GeneralMsgData> MailScenario::Handle(const std::string& operation, const std::string& event,
                                                           const std::string& data) {
    std::lock_guard lock(mutex_);
    if (event != "mail.claim" && event != "mail.delete") return {};
    // An operation id is served once; a repeat gets no answer and grants nothing. Other events
    // return earlier and so do not use up an id.
    if (!operations_.insert(operation).second) return {};
    response::MailChange change;
    if (event == "mail.delete") {
        change.set_optype(public_::OpType_Delete);
        for (auto it = mails_.begin(); it != mails_.end();) {
            // Deletes every claimed mail the user can see; unclaimed ones stay. The iterator comes
            // from erase, as the erased one is no longer valid.
            if (Visible(it->second) && it->second.status() == 1) {
                *change.add_mailitem() = it->second;
                it = mails_.erase(it);
            } else {
                ++it;
            }
        }
        // With nothing to delete there is no reply at all.
        if (change.mailitem_size() == 0) return {};
        return {GameMessage("mail.change", change.SerializeAsString())};
    }
    request::MailClaim claim;
    if (!claim.ParseFromString(data)) return {GameMessage("mail.claim", "", kErrBadRequest, "not a mail claim")};
    change.set_optype(public_::OpType_Update);
    response::MailClaimResp granted;
    for (auto& [id, mail] : mails_) {
        // Mail id 0 claims every open mail; any other value claims just that one.
        if (claim.mailid() != 0 && id != claim.mailid()) continue;
        if (!Visible(mail) || mail.status() != 0) continue;
        mail.set_status(1);
        for (const auto& item : mail.itemlist()) {
            // Summed per id and type, so the item's level is not told apart here. The reply keeps
            // the item whole.
            bag_[{item.id(), item.type()}] += item.count();
            *granted.add_items() = item;
        }
        // Counts claimed mails, not items: the gift with coins and an animal adds 1.
        ++grants_;
        *change.add_mailitem() = mail;
    }
    std::vector<ws_proto::GeneralMsgData> out;
    // The changed mails go out before the claim's answer, so their new status arrives ahead of the
    // granted items.
    if (change.mailitem_size() > 0) out.push_back(GameMessage("mail.change", change.SerializeAsString()));
    // Only an id missing from mails_ is an error. A mail already claimed or expired gets a normal
    // answer with no items.
    const bool known = claim.mailid() == 0 || mails_.count(claim.mailid());
    out.push_back(known ? GameMessage("mail.claim", granted.SerializeAsString())
                        : GameMessage("mail.claim", granted.SerializeAsString(), kErrNoMail, "no such mail"));
    return out;
}

// The handler keeps this and server by reference, so both must outlive its registration.
void MailScenario::Serve(sandbox::GameServer& server) {
    server.AddEventHandler([this, &server](int32_t userId, const ws_proto::Req& req) {
        if (userId != userId_) return;
        // A snapshot from before the request; comparing it with the bag afterwards shows what was
        // granted.
        const auto before = [this] {
            std::lock_guard lock(mutex_);
            return bag_;
        }();
        for (const auto& msg : Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()))
            server.Push(userId, msg.event(), msg.data(), msg.errcode(), msg.errmsg());
        std::map<std::pair<int32_t, int32_t>, int64_t> after;
        {
            std::lock_guard lock(mutex_);
            after = bag_;
        }
        // Granted items other than animals go into the player's bag record.
        auto user = server.User(userId);
        for (const auto& [key, count] : after) {
            // Only the growth is carried over: 5 before and 12 after adds 7 to whatever the user's
            // record holds.
            const int64_t had = before.count(key) ? before.at(key) : 0;
            if (key.second == kAnimalType || had == count) continue;
            const int32_t itemKey = protocol::ItemKeyOf(key.first, key.second);
            auto record = std::make_shared<Core::Model::Component::Item::Item>();
            // Works on a copy, so the user's record stays as it is until Change runs, and fields
            // not set here keep their values.
            if (auto* held = user->baseData->items.Find(itemKey); held && *held) *record = **held;
            record->id = key.first;
            record->type = key.second;
            record->count += count - had;
            protocol::DataChangeItem item;
            item.set_pattern("baseData.items." + std::to_string(itemKey));
            auto bytes = engine::MessagePackSerializer::Serialize(*record);
            item.set_value(std::string(bytes.begin(), bytes.end()));
            // The same record is both serialised for the change item and stored by the callback,
            // so the two agree.
            server.Change(
                userId, [itemKey, record](Core::Model::Base::UserData& u) { u.baseData->items.SetItem(itemKey, record); },
                {item});
        }
    });
}

// Counts what claims have granted here, not what the user's record holds; an item never granted
// gives 0.
int64_t MailScenario::Bag(int32_t id, int32_t type) const {
    std::lock_guard lock(mutex_);
    auto it = bag_.find({id, type});
    return it == bag_.end() ? 0 : it->second;
}

int32_t MailScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

// Gives -1 for an id not in mails_, which includes mails deleted since.
int32_t MailScenario::Status(uint64_t mailId) const {
    std::lock_guard lock(mutex_);
    auto it = mails_.find(mailId);
    return it == mails_.end() ? -1 : it->second.status();
}

}  // namespace sandbox::game
