// Messages pushed into an open chat, measured in the same run: 200 received frames of another
// player's messages through the whole receive path (frame decode, reliable layer, dispatcher,
// parse and store) with the chat of that player open (its rows bound, measured once, followed to
// the end) and the conversation list of 500 conversations alive, against the receive path alone
// on the same frames. The view's cost per message is limited to twice the receive path's.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "social/framework/DefaultSocialLocalizationImpl.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "game/app/ServerClock.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/chat/ui/ChatField.h"
#include "game/chat/ui/ChatList.h"
#include "game/chat/ui/ConversationList.h"
#include "social/chat/LocalChatLog.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/friend/LocalFriend.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialMsgReceiver.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WebsocketInterface.h"
#include "BenchSupport.h"

namespace {

namespace sk = Com::Vantor::SocialSdk;
// The number of frames per run, and also the number of rows main expects to be shown and measured
// in the open chat.
constexpr int kMessages = 200;
constexpr int kConversations = 500;
// A fixed time in seconds that serves as the server time. Message times are derived from it and
// multiplied by 1000, so they do not depend on the real clock.
constexpr int64_t kNow = 1700000000;

// Drops what is sent and registers no callbacks. Received frames do not come through it; Receive
// hands them straight to the receiver.
class NullWebsocket : public sk::WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string&) override {}
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
};

// Owns the player and a data folder of its own, and sets up the global services that both
// benchmarks use.
struct Store {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::filesystem::path dir;
    Store() {
        engine::Log::SetConsole(false);
        // On Linux /dev/shm is held in memory, which keeps disk speed out of the timings.
        // Elsewhere the system's temporary folder is used.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                     : std::filesystem::temp_directory_path();
        // The process id in the name keeps two runs at the same time out of each other's data.
        dir = base / ("bench_chat_push_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "secrets");
        ::chmod((dir / "secrets").c_str(), 0700);
        std::ofstream(dir / "secrets" / DBCipherSettings::kFileName) << "BenchKey\nBenchIv1\n";
        ::chmod((dir / "secrets" / DBCipherSettings::kFileName).c_str(), 0600);
        // The paths and the cipher folder are set, and the settings file written, before the
        // database object is made.
        engine::Paths::SetPersistentDataPath(dir.string());
        DB::SetFilePath(dir.string());
        DBCipherSettings::SetFolder((dir / "secrets").string());
        // The player is "A", the receiver named in the frames below; "B" is the sender.
        sk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("A"); };
        sk::SocialSdk::GetServerTimestampFunc = [] { return kNow; };
        sk::SocialSdk::SetWebsocket(std::make_shared<NullWebsocket>());
        sk::SocialSdk::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
        sk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>("A"));
        ServerClock::Sync(kNow);
        // Comes after the websocket, localization and database have been given to the SDK.
        sk::SocialController::Instance().OnInit();
        sk::LocalFriend f;
        f.FriendUserID = "B";
        sk::SocialSdk::Db().InsertOrReplace(f);
    }
    // The database is closed before its folder is removed. The error_code form of remove_all
    // reports a failed delete through ec and does not throw a filesystem error out of the
    // destructor.
    ~Store() {
        DB::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetConsole(true);
    }
    // Each run's messages are new to the store, the list and B's conversation, so that every
    // message moves the conversation and announces it.
    static void Forget() {
        sk::SocialSdk::Db().DeleteAll<sk::LocalChatLog>();
        // Deletes by this one id, so the seeded conversations, si_A_P0 to si_A_P499, stay in the
        // list.
        sk::ConversationDBUtil::DeleteLocalConversation("single_B");
    }
};

// Made on first use and kept to the end of the process, so both benchmarks work on the same
// database.
Store& TheStore() {
    static Store store;
    return store;
}

// Frames of `count` messages of B to the player, with client ids of run `run`.
std::vector<std::string> Frames(int run) {
    std::vector<std::string> frames;
    frames.reserve(kMessages);
    for (int i = 1; i <= kMessages; ++i) {
        social_sdk_ws::MsgData d;
        // The run number makes ids new in each run, such as r3m7 for message 7 of run 3, so a
        // message is not mistaken for one from the run before.
        d.set_clientmsgid("r" + std::to_string(run) + "m" + std::to_string(i));
        d.set_sendid("B");
        d.set_recvid("A");
        d.set_sessiontype(1);
        d.set_msgfrom(100);
        d.set_contenttype(101);
        d.set_content(std::string(size_t(5 + (i * 37) % 160), 'a'));
        // Times rise by one second per message and end at the present: message 1 is 199 seconds
        // before kNow and message 200 is exactly at it.
        d.set_sendtime((kNow - kMessages + i) * 1000);
        d.set_createtime(d.sendtime());
        d.set_senderplatformid(2);
        social_sdk_ws::Resp resp;
        resp.set_identifier(2001);
        auto* push = resp.mutable_pushdata();
        push->set_event("im.msg.receive");
        push->set_topic(social_sdk_ws::Topic_Chat);
        // Numbers start at 1 in each run, which goes with the new receiver that Receive makes for
        // it.
        push->set_seqid(uint32_t(i));
        // The message is serialized into the push, and the push into the response, so the receiver
        // has two layers to parse.
        push->set_data(d.SerializeAsString());
        frames.push_back(resp.SerializeAsString());
    }
    return frames;
}

// The 200 frames through a fresh receiver, each run with new messages; set-up untimed.
void Receive(benchmark::State& state, const std::function<void()>& beforeRun) {
    // The controller is a singleton that lives on between runs, unlike the receiver, which is made
    // anew for each.
    sk::SocialController& controller = sk::SocialController::Instance();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The store is emptied before beforeRun is called, so a view that is reset there does not
        // meet the last run's messages.
        Store::Forget();
        if (beforeRun) beforeRun();
        const auto frames = Frames(++run);
        auto receiver = std::make_unique<sk::SocialMsgReceiver>(std::make_shared<sk::SocialReliableMsgSdkImpl>());
        // Joins the receiver to the controller's dispatcher, so each delivered message goes on to
        // parsing and storing inside the timed call.
        receiver->SetDeliver([&](const std::shared_ptr<const social_sdk_ws::GeneralMsgData>& msg) {
            controller.SocialSdkMsgDispatcher_->PublishReceiveMsg(*msg);
        });
        state.ResumeTiming();
        // Timing covers this loop and the release of the receiver and the frames at the end of the
        // body, the same in both benchmarks.
        for (const std::string& f : frames) receiver->OnMessageCallback(f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_ReceivePathAlone(benchmark::State& state) {
    TheStore();
    Receive(state, nullptr);
}
// Registered first, so by default it runs before the other benchmark has made a dialog or put its
// 500 conversations in the store.
BENCHMARK(BM_ReceivePathAlone)->Unit(benchmark::kMillisecond);

void BM_PushesIntoOpenChat(benchmark::State& state) {
    Store& store = TheStore();
    // Latest times fall by one second per conversation, so P0 is the newest. If the library calls
    // this function again, the same ids are replaced and the number stays at 500.
    for (int i = 0; i < kConversations; ++i) {
        sk::LocalConversation c;
        c.ConversationID = "si_A_P" + std::to_string(i);
        c.OwnerUserID = "A";
        c.ConversationType = 1;
        c.UserID = "P" + std::to_string(i);
        c.LatestMsgSendTime = (kNow - i) * 1000;
        sk::SocialSdk::Db().InsertOrReplace(c);
    }
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
    canvas->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    ChatDialog* dialog = ChatDialog::Build(*engine::GameObject::Create("ChatDialog", canvas->GetTransform()));
    // A frame passes after the dialog is built and another after the chat is entered, so neither
    // first frame falls into the timing.
    store.player.Tick(1.0f / 60.0f);
    dialog->Conversations().Show();
    ChatField* field = dialog->chatPanel->chatField.Get();
    // The user id and the session type 1 are those of the frames, so the pushed messages belong to
    // the chat on screen.
    field->Enter("B", 1);
    store.player.Tick(1.0f / 60.0f);
    ChatList* list = field->chatList.Get();
    int measuredBefore = 0;
    // The dialog stays open over all runs, so its list is emptied before each. The measure count
    // is noted after the reset, since it keeps growing from run to run.
    Receive(state, [&] {
        list->ResetData({}, false);
        measuredBefore = list->MeasureCount();
    });
    state.counters["rows"] = list->Count();
    // The last run's share: with 600 measured in all and 400 noted before that run, the result is
    // 200.
    state.counters["measured"] = list->MeasureCount() - measuredBefore;
    state.counters["conversations"] = double(dialog->conversationPanel->Rows().size());
    state.counters["list refreshes"] = dialog->conversationPanel->RefreshCount();
    // Destroys the dialog with its canvas, so a later call starts with a single open chat.
    engine::DestroyImmediate(canvas);
}
BENCHMARK(BM_PushesIntoOpenChat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(44);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        double open = 0, alone = 0, rows = 0, measured = 0;
        if (r.Time("BM_PushesIntoOpenChat", open) && r.Time("BM_ReceivePathAlone", alone) && alone > 0) {
            // The open-chat time includes the receive path, so that part is subtracted first. At 3
            // ms open and 1 ms alone the view costs (3 - 1) / 1 = 2.0, just within the limit.
            const double ratio = (open - alone) / alone;
            std::printf("ratio %-44s %5.2f  (limit 2.0) %s\n", "view cost per message / receive path", ratio,
                        ratio <= 2.0 ? "ok" : "OVER");
        }
        // Fewer rows measured than shown, or more, would both fail: the two counters must each
        // equal 200.
        if (r.Counter("BM_PushesIntoOpenChat", "rows", rows) && r.Counter("BM_PushesIntoOpenChat", "measured", measured))
            std::printf("rows shown %.0f, measured %.0f  (each once: %d) %s\n", rows, measured, kMessages,
                        rows == kMessages && measured == kMessages ? "ok" : "OVER");
    });
}
