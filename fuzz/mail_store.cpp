// Bytes into the mail store's sync and change handlers, then the visible list: a message is
// applied or rejected, the list stays ordered and within the store; nothing escapes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/GameData.h"
#include "game/mail/MailStore.h"
#include "model/SocialMail.h"
#include "model/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetConsole(false);
        TimeKit::SetupServerTimeGetter([] { return int64_t{1'700'000'000}; });
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    ws_proto::GeneralMsgData message;
    message.set_event(data[0] & 1 ? "mail.change" : "mail.sync");
    message.set_data(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (data[0] & 1)
        MailStore::OnMailChange(message);
    else
        MailStore::OnMailSync(message);
    auto& dic = GameData::User().mailData->MailDataDic;
    const auto visible = MailStore::GetVisibleMails();
    if (visible.size() > static_cast<size_t>(dic.Count())) __builtin_trap();
    for (size_t i = 1; i < visible.size(); ++i) {
        const auto& a = *visible[i - 1];
        const auto& b = *visible[i];
        if (a.Status > b.Status || (a.Status == b.Status && a.SendTs < b.SendTs)) __builtin_trap();
    }
    if (dic.Count() > 256) GameData::Reset();
    return 0;
}
