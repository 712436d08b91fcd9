#pragma once
// Mail records from the server's mail items.
#include <memory>
#include <string>

#include "engine/base/Dictionary.h"
#include "model/SocialMail.h"
#include "proto/game/response.pb.h"

namespace Core::Model::Mail::MailDataBundleExt {

inline constexpr const char* All = "all";

// Overwrites every field of to from the mail item (rewards copied into a new list).
void MailDataTransfer(const response::MailItem& from, MailData& to);
// Language code to text model, with the same keys as the item's content map.
engine::Dictionary<std::string, std::shared_ptr<MailTxtModel>> ConvertMailTxt(
    const google::protobuf::Map<std::string, response::Content>& mailTxt);

}  // namespace Core::Model::Mail::MailDataBundleExt
