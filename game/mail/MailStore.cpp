/*
 * Turns mail pushes into MailData records in the player's dictionary and derives the box's list
 * and the red dot count from them. Each handler decodes first, then changes the dictionary, then
 * refreshes the red dot, so a broken message leaves everything as it was. Visibility is worked out
 * on every read from the server time and the user id; expired mails are skipped, not removed.
 */
#include "game/mail/MailStore.h"

#include <algorithm>

#include "data/observables/ObservableDictionary.h"
#include "engine/core/Log.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/RedDotService.h"
#include "game/app/GameData.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/response.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "protocol/model/mail/MailDataBundleExt.h"

using Core::Model::Mail::MailData;
using Vantor::Framework::Account::Core::LoginHelper;

namespace {

auto& Mails() { return GameData::User().mailData->MailDataDic; }

// False means the error is already logged and the caller must return before touching the
// dictionary.
template <class M>
bool Decode(M& out, const ws_proto::GeneralMsgData& message) {
    std::string error;
    if (protocol::ParseLenient(out, message.data(), &error)) return true;
    engine::Log::Error("mail: " + message.event() + " does not decode, ignored: " + error);
    return false;
}

std::shared_ptr<MailData> Make(const response::MailItem& item) {
    auto mail = std::make_shared<MailData>();
    Core::Model::Mail::MailDataBundleExt::MailDataTransfer(item, *mail);
    return mail;
}

// Adds the items without announcing; a repeated id keeps the later record.
void AddQuietly(const google::protobuf::RepeatedPtrField<response::MailItem>& items) {
    // Writes past the observable wrapper, so the caller must announce once when the items are in.
    auto& dict = Mails().AsDictionary();
    for (const auto& item : items) {
        if (dict.ContainsKey(item.mailid()))
            engine::Log::Warning("mail: id " + std::to_string(item.mailid()) + " repeated, the later record is kept");
        dict.Set(item.mailid(), Make(item));
    }
}

}  // namespace

std::string MailStore::RedDotPath() { return PhoneRedDotPath(kMailApp); }

void MailStore::OnMailSync(const ws_proto::GeneralMsgData& message) {
    response::MailSync sync;
    if (!Decode(sync, message)) return;
    auto& dic = Mails();
    // A sync replaces the whole set, so mails absent from it vanish; clearing before a successful
    // decode would lose the box.
    dic.AsDictionary().Clear();
    AddQuietly(sync.maillist());
    Vantor::Observables::Runtime::PropertyObserver::Invoke(dic);
    RefreshRedDot();
}

void MailStore::OnMailChange(const ws_proto::GeneralMsgData& message) {
    response::MailChange change;
    if (!Decode(change, message)) return;
    auto& dic = Mails();
    switch (change.optype()) {
        case public_::OpType_Add:
            AddQuietly(change.mailitem());
            Vantor::Observables::Runtime::PropertyObserver::Invoke(dic);
            break;
        case public_::OpType_Update:
            for (const auto& item : change.mailitem()) {
                // An updated item with kStatusGone counts as a deletion; any other status replaces
                // the record with a new object, so pointers held elsewhere go stale.
                if (item.status() == kStatusGone)
                    dic.Remove(item.mailid());
                else
                    dic.SetItem(item.mailid(), Make(item));
            }
            break;
        case public_::OpType_Delete:
            for (const auto& item : change.mailitem()) dic.Remove(item.mailid());
            break;
        default:
            break;
    }
    RefreshRedDot();
}

std::vector<std::shared_ptr<MailData>> MailStore::GetVisibleMails() {
    const int64_t now = TimeKit::GetServerTime();
    const std::string self = LoginHelper::GetUserId();
    std::vector<std::shared_ptr<MailData>> out;
    for (const auto& [id, mail] : Mails()) {
        // A mail whose ExpireTs equals now is still listed; with ExpireTs 99 and now 100 it drops
        // out.
        if (!mail || mail->ExpireTs < now) continue;
        // Without a signed-in id, only mails addressed to All pass.
        if (mail->ReceiverId != Core::Model::Mail::MailDataBundleExt::All && (self.empty() || mail->ReceiverId != self))
            continue;
        out.push_back(mail);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // Status 0 sorts before 1, then the later SendTs comes first; ties keep the dictionary's
        // order.
        if (a->Status != b->Status) return a->Status < b->Status;
        return a->SendTs > b->SendTs;
    });
    return out;
}

void MailStore::RefreshRedDot() {
    int32_t unread = 0;
    for (const auto& mail : GetVisibleMails())
        if (mail->Status == kStatusNew) ++unread;
    RedDotService::Instance().SetCount(RedDotPath(), unread, false);
}
