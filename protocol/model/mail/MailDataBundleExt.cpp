/*
 * Turns a server mail item into the client's mail record. MailDataTransfer copies the plain fields
 * and the rewards, and leaves the texts to ConvertMailTxt, which builds one model per language.
 */
#include "protocol/model/mail/MailDataBundleExt.h"

#include <algorithm>
#include <vector>

namespace Core::Model::Mail {

// Looks at the list alone, whatever Status says.
bool MailData::HasReward() const { return !RewardList.empty(); }

namespace MailDataBundleExt {

void MailDataTransfer(const response::MailItem& from, MailData& to) {
    to.Id = from.mailid();
    to.ReceiverId = from.receiverid();
    to.SendTs = from.sendtime();
    to.ExpireTs = from.expiretime();
    to.MailType = from.type();
    to.Status = from.status();
    to.IsAutoRead = from.isoneclickclaim();
    to.RewardList.assign(from.itemlist().begin(), from.itemlist().end());
    to.Contents = ConvertMailTxt(from.contentmap());
}

engine::Dictionary<std::string, std::shared_ptr<MailTxtModel>> ConvertMailTxt(
    const google::protobuf::Map<std::string, response::Content>& mailTxt) {
    // protobuf maps have no fixed order: keys in text order, so the dictionary's order is stable.
    std::vector<const std::string*> keys;
    keys.reserve(mailTxt.size());
    // The pointers refer to keys inside mailTxt, which stays unchanged here, so they hold until
    // the loop below is done.
    for (const auto& kv : mailTxt) keys.push_back(&kv.first);
    // Sorts by the text the pointers lead to, not by address: keys fr, de, en are added as de, en,
    // fr.
    std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    engine::Dictionary<std::string, std::shared_ptr<MailTxtModel>> out;
    for (const std::string* key : keys) {
        const response::Content& c = mailTxt.at(*key);
        auto model = std::make_shared<MailTxtModel>();
        model->Title = c.title();
        model->Content = c.content();
        model->TitleValue.assign(c.titlevalue().begin(), c.titlevalue().end());
        model->ContentValue.assign(c.contentvalue().begin(), c.contentvalue().end());
        out.Add(*key, std::move(model));
    }
    return out;
}

}  // namespace MailDataBundleExt
}  // namespace Core::Model::Mail
