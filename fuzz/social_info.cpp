// Pushed user and clan information on a fixture store, and translation replies: the input's
// first byte picks one of the six information pushes (the rest is its payload) or the
// translation reply reader (the rest is the reply's text). Any input is stored, refused or
// logged alone; the cache and the store keep answering.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/framework/DefaultSocialUsersImpl.h"
#include "fuzz/EncryptedDbFolder.h"
#include "game/social/SocialInfoCache.h"
#include "game/chat/TranslationClient.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "network/http/HttpClient.h"
#include "proto/general_proto_msg.pb.h"
#include "social/sdk/SocialSdk.h"

namespace sdk = Com::Vantor::SocialSdk;
namespace Http = Vantor::Framework::Network::Http::Core;

namespace {

void (*const kHandlers[])(const ws_proto::GeneralMsgData&) = {
    &SocialInfoCache::OnUserInfoChange, &SocialInfoCache::OnMainHomeLevelChange, &SocialInfoCache::OnUserInfoQuery,
    &SocialInfoCache::OnUserInfoList,   &SocialInfoCache::OnGroupInfoList,       &ProfileListSync::OnProfileList,
};
const char* const kEvents[] = {
    "game.user.info.change",  "game.main.home.lv.change", "social.user.info.query",
    "social.user.info.list", "social.group.info.list",   "game.user.profile.list",
};
constexpr size_t kPushes = std::size(kHandlers);

void Fixture() {
    engine::Log::SetConsole(false);
    UseEncryptedDbFolder("fuzz_info");
    sdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>("7"));
    sdk::SocialSdk::SetUsers(std::make_shared<DefaultSocialUsersImpl>());
    sdk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("7"); };
    sdk::SocialSdk::GetServerTimestampFunc = [] { return int64_t(1700000000); };
    GameData::Reset();
    ServerClock::Sync(1700000000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Fixture(), true);
    static int runs = 0;
    (void)ready;
    if (size == 0) return 0;
    const size_t pick = data[0] % (kPushes + 1);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (pick < kPushes) {
        ws_proto::GeneralMsgData message;
        message.set_event(kEvents[pick]);
        message.set_data(std::string(rest));
        kHandlers[pick](message);
    } else {
        try {
            const auto reply = Http::ParseResp<TranslatedChatData>(rest);
            if (reply.data) (void)reply.data->result.size();
        } catch (const engine::FormatException&) {
            // not the envelope: the caller clears the message's mark
        }
    }
    // The cache still answers: the own card and an unknown user.
    (void)SocialInfoCache::GetUser("7");
    (void)SocialInfoCache::GetUser("unknown");
    if (++runs % 500 == 0) SocialInfoCache::ClearMemory();
    return 0;
}
