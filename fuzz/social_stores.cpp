// Pushes of the group, friend and user services on a fixture store: the input's first byte picks
// the service and event, the rest is the frame's data. Any input must be rejected or handled
// alone, the store keeping working.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "foundation/contexts/Context.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/framework/DefaultSocialUsersImpl.h"
#include "social/controller/SocialController.h"
#include "social/group/GroupConvert.h"
#include "social/group/GroupDB.h"
#include "social/handlers/PlayerServices.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"

namespace sdk = Com::Vantor::SocialSdk;

namespace {

// The position in this list matters: LLVMFuzzerTestOneInput derives the topic from the index, 0 to
// 8 for the group events, 9 to 13 for the friend events and 14 to 22 for the user events. An event
// inserted in the middle shifts these bounds, and the two comparisons with 9 and 14 have to move
// with it.
const char* const kEvents[] = {
    "topic.group.sync", "group.notification", "group.application.list", "group.joined.list",
    "group.all.member.list", "group.member.list.by.page", "group.info", "group.search",
    "group.member.role.update", "topic.friend.sync", "friend.notification", "friend.list",
    "friend.apply.list", "friend.add", "topic.user.sync", "user.info", "user.info.list",
    "user.info.query", "user.nickname.change", "game.avatar.add", "user.recommend",
    "user.status.boot.sync", "user.status.notification",
};

void Setup() {
    engine::Log::SetConsole(false);
    // The process id in the folder name keeps fuzzing jobs that run side by side from sharing one
    // store.
    const auto dir = std::filesystem::temp_directory_path() / ("fuzz_social_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "secrets");
    ::chmod((dir / "secrets").c_str(), 0700);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its mode is narrowed and before the database classes are pointed at the folder.
    std::ofstream(dir / "secrets" / DBCipherSettings::kFileName) << "TebwKjh1\nMj349837\n";
    ::chmod((dir / "secrets" / DBCipherSettings::kFileName).c_str(), 0600);
    engine::Paths::SetPersistentDataPath(dir.string());
    DB::SetFilePath(dir.string());
    DBCipherSettings::SetFolder((dir / "secrets").string());
    sdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>("fuzz"));
    sdk::SocialSdk::SetUsers(std::make_shared<DefaultSocialUsersImpl>());
    // Self is user "7", who is also one of the two clan members stored below, so pushes can
    // concern the player's own membership as well as another user's. The fixed id and timestamp
    // keep runs repeatable.
    sdk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("7"); };
    sdk::SocialSdk::GetServerTimestampFunc = [] { return int64_t(1000); };
    sdk::SocialSdk::GetGroupReqPerPageCountLimit = [] { return 50; };
    auto context = std::make_shared<Com::Vantor::Contexts::PlayerContext>();
    context->GetContainer().Register<sdk::User>(std::make_shared<sdk::User>());
    context->GetContainer().Register<sdk::Friend>(std::make_shared<sdk::Friend>());
    context->GetContainer().Register<sdk::UserState>(std::make_shared<sdk::UserState>());
    Com::Vantor::Contexts::Context::SetPlayerContext(context);
    sdk::SocialController::Instance().OnInit();
    // The fixture: one clan with two members.
    social_sdk_ws::GroupInfo g;
    g.set_groupid("G");
    g.set_grouptype(2);
    sdk::GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(g));
    for (const char* u : {"7", "9"}) {
        social_sdk_ws::GroupMemberFullInfo m;
        m.set_groupid("G");
        m.mutable_userinfo()->set_userid(u);
        sdk::GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(m));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs Setup once per process, on the first input. The store is not
    // rebuilt afterwards, so rows written by one input are still there for the next.
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size == 0) return 0;
    // With 23 events, a first byte of 25 gives 25 % 23 = 2, which is "group.application.list" and
    // gets topic 2 below.
    const size_t pick = data[0] % std::size(kEvents);
    social_sdk_ws::GeneralMsgData msg;
    msg.set_event(kEvents[pick]);
    msg.set_topic(social_sdk_ws::TopicType(pick < 9 ? 2 : pick < 14 ? 8 : 1));
    // A one-byte input gives an empty payload: the pointer is then one past the end, but the
    // length is 0, so nothing is read.
    msg.set_data(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (pick < 9) {
        try {
            // Group events go straight to their handler and not through OnReceiveMessage, so its
            // exceptions arrive here. Anything not derived from std::exception still ends the run.
            sdk::SocialController::Instance().group->DoHandlePushMessage(msg);
        } catch (const std::exception&) {
            // an undecodable push is refused alone
        }
    } else {
        sdk::SocialController::Instance().OnReceiveMessage(msg);  // the router guards each handler
    }
    // Reads the groups back after each push, outside the try block, so a store that can no longer
    // be read fails on the input that damaged it.
    sdk::GroupDB::GetJoinedGroupList();
    return 0;
}
