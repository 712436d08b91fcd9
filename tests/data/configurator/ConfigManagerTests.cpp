/*
 * Runs the update modes and ConfigManager against a local configuration server, from a publication
 * to the stored files. A publication names models, versions and URLs; models newer than the stored
 * versions record are requested through the installed handler, written to the download folder,
 * entered in the record and reported through callbacks. Tests tick frames until a condition holds,
 * then compare the requests, the callbacks, the pending models and the stored text. SetUp has to
 * give the platform the same identity as the server, or downloads are refused. The
 * PublishConfigResult tests only parse text, and the last test covers the stored environment name.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "data/configurator/ConfigUpdateModes.h"
#include "data/configurator/PublishConfigResult.h"
#include "engine/io/Prefs.h"
#include "game/app/ConfigSync.h"
#include "platform/DesktopAPI.h"
#include "sandbox/config/ConfigServer.h"
#include "tests/data/configurator/ConfigFixture.h"

namespace configtest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Fault = sandbox::ConfigServer::Fault;

constexpr const char* kAppId = "10001";
constexpr const char* kBasicInfo = "eyJwIjoidGVzdCJ9";

class ConfigManagerTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // Set before the DesktopAPI is made, so that the API finds the values whether it reads
        // them at once or later.
        engine::SettingsOverrides::Set("PlatformSettings", {{"appId", kAppId}, {"basicInfo", kBasicInfo}});
        Com::Vantor::Platform::PlatformAPI::SetAPI(std::make_shared<Com::Vantor::Platform::DesktopAPI>());
        // Built with the same id and basic info as the platform settings; a request with another
        // app id is refused.
        server_ = std::make_unique<sandbox::ConfigServer>(kAppId, kBasicInfo);
        engine::SettingsOverrides::Set("ConfigSettings", {{"configVersionUrl", server_->PublishUrl()}});
    }
    // The platform's app id changes to one the server does not know.
    static void UseUnknownAppId() {
        engine::SettingsOverrides::Set("PlatformSettings", {{"appId", "999"}, {"basicInfo", kBasicInfo}});
        Com::Vantor::Platform::PlatformAPI::SetAPI(std::make_shared<Com::Vantor::Platform::DesktopAPI>());
    }
    void TearDown() override {
        server_.reset();
        Com::Vantor::Platform::PlatformAPI::SetAPI(nullptr);
        // The base goes last: it still ticks frames for pending writes and then clears the
        // overrides set in SetUp.
        ConfigFixture::TearDown();
    }

    // The game's handler, recording the order of the requests it is asked for.
    HttpRequestHandler Handler() {
        return [this](const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
            // 15 is the length of "/config/models/", so a URL ending in "/config/models/b/2" is
            // recorded as "b/2". The URL must contain that marker.
            requested_.push_back(url.substr(url.find("/config/models/") + 15));
            ConfigSync::ReqConfigByHttp(url, std::move(onSuccess));
        };
    }
    // Initialises the manager with a WebSocket mode that records what it is told.
    void InitWs(bool withNotify = true) {
        std::function<void(const std::vector<std::string>&)> notify;
        // When withNotify is false the function stays empty, which the mode treats as a missing
        // callback.
        if (withNotify) notify = [this](const std::vector<std::string>& names) { notified_.push_back(names); };
        ConfigManager::OnConfigUpdated = [this](const std::string& name) { updated_.push_back(name); };
        Await(ConfigManager::Initialize(std::make_shared<WsConfigUpdateMode>(Handler(), notify)));
    }
    // Takes name, version and priority and keeps the given order. The URL is built even for a
    // model the server does not have, and minVersion stays at its default unless a test sets it.
    std::shared_ptr<ConfigVersions> Publication(std::vector<std::tuple<std::string, int, int>> models) {
        auto versions = std::make_shared<ConfigVersions>();
        for (auto& [name, version, priority] : models) {
            ConfigVersion v;
            v.modelName = name;
            v.latestVersion = version;
            v.priority = priority;
            v.downloadUrl = server_->ModelUrl(name, version);
            versions->data->push_back(v);
        }
        return versions;
    }
    void StoreVersions(const std::string& json) { WriteDownload("config_versions", json); }
    // Waits for writes in progress first, so the text is final; without a file the result is an
    // empty string. Some callers use it only for the wait.
    std::string StoredVersions() {
        TickUntil([] { return ConfigLoader::PendingVersionWrites() == 0; });
        return engine::File::Exists(DownloadFile("config_versions"))
                   ? engine::File::ReadAllText(DownloadFile("config_versions"))
                   : std::string();
    }

    std::unique_ptr<sandbox::ConfigServer> server_;
    std::vector<std::string> requested_, updated_;
    std::vector<std::vector<std::string>> notified_;
};

TEST_F(ConfigManagerTest, StaleModelsAreRequestedByPriorityWithBothHeadersThenStored) {
    server_->Publish("a", 2, R"({"x":1})");
    server_->Publish("b", 2, R"({"x":2})");
    server_->Publish("c", 2, R"({"x":3})");
    // Model "c" is on disk and cached with x = 0 before the update, so that the later load shows
    // whether a finished download also drops the old cached record.
    WriteDownload("c", R"({"x":0})");
    ASSERT_EQ(ConfigLoader::LoadConfig<OtherConfig>("c")->x, 0);
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 2, 0}, {"b", 2, 5}, {"c", 2, 0}})));
    // The higher priority goes first: "b" with 5 precedes the other two. "a" and "c" tie at 0 and
    // keep their publication order.
    EXPECT_EQ(requested_, (std::vector<std::string>{"b/2", "a/2", "c/2"}));
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    for (const auto& r : server_->Http().Requests()) {
        EXPECT_EQ(r.Header("basic-info"), kBasicInfo);
        EXPECT_EQ(r.Header("appid"), kAppId);
    }
    EXPECT_EQ(ConfigLoader::LoadConfig<OtherConfig>("c")->x, 3);  // the next typed load reads the new file
    EXPECT_EQ(engine::File::ReadAllText(DownloadFile("a")), R"({"x":1})");
    // One notification for each finished download, unlike models that are already current, which
    // are reported together in a single call.
    EXPECT_EQ(notified_.size(), 3u);
    EXPECT_NE(StoredVersions().find(R"("modelName":"b","latestVersion":2)"), std::string::npos);
}

TEST_F(ConfigManagerTest, AllCurrentFinishesInOneBatch) {
    StoreVersions(R"({"data":[{"modelName":"a","latestVersion":3,"minVersion":9},{"modelName":"b","latestVersion":2},)"
                  R"({"modelName":"c","latestVersion":1}],"controllerVersion":"1"})");
    InitWs();
    bool done = false;
    ConfigManager::OnAllSyncDone = [&] { done = true; };
    LogCapture log;
    // a: stored above published; b: equal; c: equal; minVersion plays no part.
    auto pub = Publication({{"a", 2, 1}, {"b", 2, 7}, {"c", 1, 1}});
    // 50 is far above the stored version 3, yet nothing may be requested: only latestVersion
    // decides.
    pub->data->at(0).minVersion = 50;
    Await(WsConfigUpdateMode::UpdateLocalConfig(pub));
    EXPECT_TRUE(requested_.empty());
    EXPECT_EQ(updated_, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_EQ(notified_.size(), 1u);
    EXPECT_EQ(notified_[0], (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(done);
    EXPECT_TRUE(ConfigManager::IsAllSyncDone());
    EXPECT_TRUE(log.Contains("all config sync done!"));
    // The stored version 3 stays although the publication says 2; a publication does not lower an
    // entry.
    EXPECT_NE(StoredVersions().find(R"("modelName":"a","latestVersion":3)"), std::string::npos);
    EXPECT_EQ(server_->RequestCount("a") + server_->RequestCount("b"), 0);
}

TEST_F(ConfigManagerTest, ModelMissingFromTheVersionsIsFetched) {
    server_->Publish("fresh", 1, R"({"x":5})");
    // The record has no entry for "fresh", which counts as out of date. "other" is not part of the
    // publication, and its entry must survive the rewrite of the file.
    StoreVersions(R"({"data":[{"modelName":"other","latestVersion":9}],"controllerVersion":"1"})");
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"fresh", 1, 0}})));
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    EXPECT_EQ(server_->RequestCount("fresh"), 1);
    std::string stored = StoredVersions();
    EXPECT_NE(stored.find(R"("modelName":"other")"), std::string::npos);
    EXPECT_NE(stored.find(R"("modelName":"fresh","latestVersion":1)"), std::string::npos);
}

TEST_F(ConfigManagerTest, FailedOrEmptyDownloadsStayPending) {
    server_->Publish("a", 1, R"({"x":1})");
    server_->Publish("b", 1, R"({"x":2})");
    server_->Publish("c", 1, R"({"x":3})");
    server_->SetFault("a", Fault::NotFound);
    server_->SetFault("b", Fault::EmptyBody);
    InitWs();
    LogCapture log;
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}})));
    // The line appears when "c" finishes and names what is left. It does not show that the server
    // has seen the two faulty requests, hence the second wait.
    ASSERT_TRUE(TickUntil([&] { return log.Contains("remaining config to synchronize: a,b"); }));
    ASSERT_TRUE(TickUntil([&] { return server_->RequestCount("a") == 1 && server_->RequestCount("b") == 1; }));
    // Nothing is expected to happen, so there is no condition to wait for; the extra frames give a
    // wrongly delivered result the chance to show up.
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_FALSE(ConfigManager::IsAllSyncDone());
    EXPECT_EQ(ConfigManager::PendingModels(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(engine::File::Exists(DownloadFile("a")));
    EXPECT_FALSE(engine::File::Exists(DownloadFile("b")));
}

TEST_F(ConfigManagerTest, ForbiddenWithoutTheRightHeaders) {
    server_->Publish("a", 1, R"({"x":1})");
    // Comes before the publication, so its download already carries the id the server does not
    // know.
    UseUnknownAppId();
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}})));
    // Counts requests at the HTTP level, where a refused one is included; the count for each model
    // below leaves it out.
    ASSERT_TRUE(TickUntil([&] { return server_->Http().RequestCount() == 1; }));
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(ConfigManager::PendingModels(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(server_->RequestCount("a"), 0);  // refused before counting
}

// Each download sends the headers the platform gives at its start, also after they changed.
TEST_F(ConfigManagerTest, DownloadsSendThePlatformsCurrentHeaders) {
    server_->Publish("a", 1, R"({"x":1})");
    server_->Publish("b", 1, R"({"x":2})");
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}})));
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    // The first synchronisation has ended, so the order of the two recorded requests is certain:
    // index 0 carries the old id, index 1 the new one.
    UseUnknownAppId();
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"b", 1, 0}})));
    ASSERT_TRUE(TickUntil([&] { return server_->Http().RequestCount() == 2; }));
    for (int i = 0; i < 10; ++i) Tick();
    const auto requests = server_->Http().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("appid"), kAppId);
    EXPECT_EQ(requests[1].Header("appid"), "999");
    EXPECT_EQ(ConfigManager::PendingModels(), (std::vector<std::string>{"b"}));  // refused with the new id
}

TEST_F(ConfigManagerTest, StalledAndInvalidContentAndARunTimeVersion) {
    server_->Publish("stalls", 1, R"({"x":1})");
    server_->Publish("broken", 1, R"({"x":2})");
    server_->Publish("fine", 1, R"({"x":3})");
    server_->SetFault("stalls", Fault::Stall);
    server_->SetFault("broken", Fault::InvalidJson);
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"stalls", 1, 0}, {"broken", 1, 0}, {"fine", 1, 0}})));
    // Only "stalls" stays pending. "broken" counts as finished, because a download is not parsed
    // before it is stored.
    ASSERT_TRUE(TickUntil([&] { return ConfigManager::PendingModels() == std::vector<std::string>{"stalls"}; }));
    EXPECT_EQ(server_->Http().StalledCount(), 1u);
    // The manager stores what it receives; the typed load refuses it.
    EXPECT_TRUE(engine::File::Exists(DownloadFile("broken")));
    EXPECT_FALSE(ConfigLoader::LoadConfig<OtherConfig>("broken"));

    // A version published while the server runs is fetched by the next publication.
    server_->SetFault("broken", Fault::None);
    server_->Publish("fine", 2, R"({"x":30})");
    // This publication replaces the pending set and does not add to it: all is reported done below
    // although "stalls" never arrived.
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"fine", 2, 0}, {"broken", 1, 0}})));
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    // Once for version 1 and once for version 2. "broken" is published again at the version
    // already recorded, so clearing its fault does not bring a second request.
    EXPECT_EQ(server_->RequestCount("fine"), 2);
    EXPECT_EQ(server_->RequestCount("broken"), 1);  // recorded as current with its bad content
    EXPECT_EQ(ConfigLoader::LoadConfig<OtherConfig>("fine")->x, 30);
}

TEST_F(ConfigManagerTest, WsModeWithoutNotifyCallbackInstallsNothing) {
    bool oldCalled = false;
    // Stands for a handler installed earlier. The refused mode must leave it in place, so the
    // publication below reaches it and requested_ stays empty.
    ConfigManager::OnHttpRequestContent = [&](const std::string&, std::function<void(std::vector<uint8_t>)>) {
        oldCalled = true;
    };
    LogCapture log;
    InitWs(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WS notify server received handler is not provided."));
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}})));
    EXPECT_TRUE(oldCalled);  // the earlier handler stays
    EXPECT_TRUE(requested_.empty());
}

TEST_F(ConfigManagerTest, TwoPublicationsShareOneVersionsRecord) {
    server_->Publish("a", 1, R"({"x":1})");
    server_->Publish("b", 1, R"({"x":2})");
    server_->Publish("c", 1, R"({"x":3})");
    // The delays let downloads of both publications overlap: "b" can finish at once, "a" from the
    // earlier publication later and "c" last. Each completion updates the same record and must
    // keep the entries of the others.
    server_->SetFault("a", Fault::Delay, 200);
    server_->SetFault("c", Fault::Delay, 400);
    InitWs();
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}})));
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"b", 1, 0}, {"c", 1, 0}})));
    // Waits for three callbacks and not for the done flag, since "a" belongs to the earlier
    // publication and is no longer among the pending models.
    ASSERT_TRUE(TickUntil([&] { return updated_.size() == 3; }));
    EXPECT_TRUE(ConfigManager::IsAllSyncDone());
    std::string stored = StoredVersions();
    for (const char* name : {"a", "b", "c"})
        EXPECT_NE(stored.find(std::string(R"("modelName":")") + name + "\""), std::string::npos) << stored;
}

// Downloads that end after a synchronisation completed each load the versions record again;
// when they overlap, or a versions write is still on its way to the file, no entry is lost.
TEST_F(ConfigManagerTest, DownloadsEndingTogetherAfterACompletionKeepEveryEntry) {
    for (bool writeLanded : {false, true}) {
        SCOPED_TRACE(writeLanded ? "the completing write landed first" : "the completing write still pending");
        // Both rounds start from the same point: a cleared manager and a file that holds only
        // "old".
        ConfigManager::Reset();
        StoreVersions(R"({"data":[{"modelName":"old","latestVersion":1}],"controllerVersion":"1"})");
        std::vector<std::pair<std::string, std::function<void(std::vector<uint8_t>)>>> held;
        // Keeps the success callbacks without downloading anything, so the test itself decides
        // when and in what order the downloads end.
        auto hold = [&held](const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
            held.emplace_back(url.substr(url.find("/config/models/") + 15), std::move(onSuccess));
        };
        Await(ConfigManager::Initialize(std::make_shared<WsConfigUpdateMode>(hold, [](const auto&) {})));
        // A set, because "a" is published twice and may be reported twice; a size of 3 then means
        // that all three names were seen.
        std::set<std::string> updated;
        ConfigManager::OnConfigUpdated = [&updated](const std::string& name) { updated.insert(name); };
        auto release = [&held](const std::string& model) {
            // Runs every held callback of that name, as both publications may have asked for "a".
            for (auto& [name, onSuccess] : held)
                if (name == model) onSuccess(Bytes(R"({"x":1})"));
        };
        Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}})));
        // A later publication of "a" alone: its download completes it while b and c are out.
        Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 1, 0}})));
        release("a/1");
        ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
        // Called only for its wait: in this round the file is complete before "b" and "c" end, in
        // the other round its write may still be under way.
        if (writeLanded) StoredVersions();
        // Both end without a frame between them, so their loads of the versions record can
        // overlap. Each must still find the other's entry when the file is written.
        release("b/1");
        release("c/1");
        ASSERT_TRUE(TickUntil([&] { return updated.size() == 3; }));
        const std::string stored = StoredVersions();
        for (const char* name : {"old", "a", "b", "c"})
            EXPECT_NE(stored.find(std::string(R"("modelName":")") + name + "\""), std::string::npos) << stored;
        held.clear();
    }
}

// Two syncs of the game at once (a reconnect pushes the versions again): both finish and the
// versions file keeps the entries of both.
TEST_F(ConfigManagerTest, TwoConcurrentSyncsKeepEveryVersionEntry) {
    StoreVersions(R"({"data":[{"modelName":"old","latestVersion":1}],"controllerVersion":"1"})");
    for (const char* name : {"a", "b", "c", "d", "e"}) server_->Publish(name, 1, R"({"x":1})");
    // The delays keep the first synchronisation busy while the second one runs.
    server_->SetFault("b", Fault::Delay, 50);
    server_->SetFault("e", Fault::Delay, 50);
    // The tasks are kept instead of awaited one by one; awaiting the first would finish it before
    // the second began.
    auto first = ConfigSync::HandleConfigSync(Publication({{"a", 1, 0}, {"b", 1, 0}, {"e", 1, 0}}), {"a", "b", "e"});
    auto second = ConfigSync::HandleConfigSync(Publication({{"c", 1, 0}, {"d", 1, 0}}), {"c", "d"});
    ASSERT_TRUE(TickUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    // Passes on an exception from the task, which completion alone would not show.
    first.GetResult();
    second.GetResult();
    const std::string stored = StoredVersions();
    for (const char* name : {"old", "a", "b", "c", "d", "e"})
        EXPECT_NE(stored.find(std::string(R"("modelName":")") + name + "\""), std::string::npos) << stored;
}

TEST_F(ConfigManagerTest, EmptyPublicationCompletesAtOnce) {
    InitWs();
    bool done = false;
    ConfigManager::OnAllSyncDone = [&] { done = true; };
    // The list is present but empty. Completion must be reported at once, as no download will ever
    // trigger it, and without any callback for a model.
    Await(WsConfigUpdateMode::UpdateLocalConfig(std::make_shared<ConfigVersions>()));
    EXPECT_TRUE(done);
    EXPECT_TRUE(ConfigManager::IsAllSyncDone());
    EXPECT_TRUE(updated_.empty());
}

TEST_F(ConfigManagerTest, UnsafeNamesAndUrlsAreNotRequested) {
    InitWs();
    LogCapture log;
    auto pub = std::make_shared<ConfigVersions>();
    ConfigVersion escape, local;
    // Each record has one thing wrong: here the name leaves the download folder while the URL is
    // good, and below the name is good while the URL is not a web address. Two errors thus mean
    // that each check worked by itself.
    escape.modelName = "../x";
    escape.downloadUrl = server_->ModelUrl("x", 1);
    escape.latestVersion = 1;
    local.modelName = "y";
    local.downloadUrl = "file:///etc/passwd";
    local.latestVersion = 1;
    pub->data = {escape, local};
    Await(WsConfigUpdateMode::UpdateLocalConfig(pub));
    EXPECT_TRUE(requested_.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // Refused models stay pending, so the synchronisation does not count as done.
    EXPECT_EQ(ConfigManager::PendingModels(), (std::vector<std::string>{"../x", "y"}));
    EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "x"));
}

TEST_F(ConfigManagerTest, FailedWriteIsNotRecordedAsCurrent) {
    server_->Publish("a", 2, R"({"x":1})");
    // The folder is not empty, so a file cannot simply be renamed over it.
    std::filesystem::create_directories(DownloadFile("a") + "/blocker");  // a folder where the file goes
    InitWs();
    LogCapture log;
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 2, 0}})));
    ASSERT_TRUE(TickUntil([&] { return log.Contains(LogLevel::Error, "writing \"a\" failed"); }));
    EXPECT_TRUE(updated_.empty());
    // The download itself succeeded, but without a stored file the model is neither reported as
    // updated nor taken off the pending list.
    EXPECT_EQ(ConfigManager::PendingModels(), (std::vector<std::string>{"a"}));
    // The next publication fetches it again.
    std::filesystem::remove_all(DownloadFile("a"));
    Await(WsConfigUpdateMode::UpdateLocalConfig(Publication({{"a", 2, 0}})));
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    EXPECT_EQ(server_->RequestCount("a"), 2);
}

TEST_F(ConfigManagerTest, HttpModeSynchronisesToThePublishResult) {
    // Published in reverse alphabetical order, so the request order below shows that the models
    // are taken as the server lists them and are not sorted by name.
    server_->Publish("z_last", 1, R"({"x":1})", 0);
    server_->Publish("a_first", 1, R"({"x":2})", 0);
    server_->SetControllerVersion(7);
    LogCapture log;
    std::vector<std::string> updated;
    auto mode = std::make_shared<HttpConfigUpdateMode>(Handler(), [&](const std::string& n) { updated.push_back(n); });
    // This mode fetches the publication itself during Initialize, so the test makes no
    // UpdateLocalConfig call.
    Await(ConfigManager::Initialize(mode));
    EXPECT_TRUE(log.Contains("RequestNewestConfig Start"));
    EXPECT_TRUE(log.Contains("RequestNewestConfig Get Publish Config Success"));
    EXPECT_EQ(requested_, (std::vector<std::string>{"z_last/1", "a_first/1"}));  // metaMap order
    ASSERT_TRUE(TickUntil([] { return ConfigManager::IsAllSyncDone(); }));
    std::sort(updated.begin(), updated.end());  // downloads finish in any order
    EXPECT_EQ(updated, (std::vector<std::string>{"a_first", "z_last"}));
    EXPECT_EQ(server_->PublishRequestCount(), 1);
}

TEST_F(ConfigManagerTest, HttpModeFailures) {
    LogCapture log;
    auto noHandler = std::make_shared<HttpConfigUpdateMode>(nullptr, nullptr);
    // A missing handler is only logged: Initialize completes normally, or Await would throw here.
    Await(ConfigManager::Initialize(noHandler));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP request handler is not provided."));

    server_->SetPublishStatus(500);
    // Kept as a task, so that the exception comes out of GetResult inside the try block.
    auto task = ConfigManager::Initialize(std::make_shared<HttpConfigUpdateMode>(Handler(), nullptr));
    ASSERT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
    try {
        task.GetResult();
        ADD_FAILURE() << "a failed publish request must fail Initialize";
    } catch (const std::exception& e) {
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("Request failed: ", 0), 0u) << e.what();
    }
}

TEST(PublishConfigResultTest, KeyIsTheModelNameAndBadDocumentsFailClearly) {
    // "k2" stands before "k1" to show that document order is kept. Its inner modelName must lose
    // to the key, "LatestVersion" must match despite its capital, and the number 7 must become the
    // text "7".
    auto r = PublishConfigResult::Parse(
        R"({"code":0,"msg":"ok","data":{"metaMap":{"k2":{"modelName":"ignored","latestVersion":4,"priority":1,)"
        R"("downloadUrl":"http://h/k2"},"k1":{"LatestVersion":2}},"controllerVersion":7}})");
    auto v = r.ConvertToLocalConfigVersions();
    ASSERT_EQ(v->data->size(), 2u);
    EXPECT_EQ(v->data->at(0).modelName.value_or(""), "k2");
    EXPECT_EQ(v->data->at(0).latestVersion, 4);
    EXPECT_EQ(v->data->at(1).modelName.value_or(""), "k1");
    EXPECT_EQ(v->data->at(1).latestVersion, 2);
    EXPECT_EQ(v->controllerVersion.value_or(""), "7");
    // 200 nested arrays must fail with the same exception type as the other bad documents.
    std::string deep = R"({"data":{"metaMap":)" + std::string(200, '[') + "}}";
    for (std::string bad : {std::string(R"({"code":0})"), std::string(R"({"data":{"controllerVersion":1}})"),
                            std::string(R"({"data":{"metaMap":[]}})"), std::string("not json"),
                            std::string(R"({"data":{"metaMap":{"a":{"latestVersion":"x"}}}})"), deep}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(PublishConfigResult::Parse(bad), engine::FormatException);
    }
}

// Plain documents and the less usual ones (members out of place, keys matched ignoring case,
// whole floats, repeated keys, nulls) read to the same record; every malformed one fails.
TEST(PublishConfigResultTest, EveryShapeReadsToItsRecordAndMalformedOnesFail) {
    const std::string kA = R"({"modelName":"a","latestVersion":)";
    // Pairs an input with the exact stored text. A repeated "a" keeps its first place before "b"
    // but takes the later value 2, a priority of 2.0 is read as 2, and a missing or null
    // controllerVersion becomes "0".
    const struct {
        const char* text;
        std::string versions;  // the stored form of the converted record
    } cases[] = {
        {R"({"code":0,"msg":"ok","data":{"metaMap":{"a":{"modelName":"x","latestVersion":3,"minVersion":1,)"
         R"("downloadUrl":"http://h/a","urlType":2,"priority":5}},"controllerVersion":9}})",
         R"({"data":[)" + kA + R"(3,"minVersion":1,"downloadUrl":"http://h/a","urlType":2,"priority":5}],)"
                               R"("controllerVersion":"9"})"},
        {R"({"extra":{"x":[1,{"y":null}]},"data":{"more":[true,false,"s",1.5],"metaMap":{"a":{"note":)"
         R"({"latestVersion":"no"},"latestVersion":2,"downloadUrl":null}},"controllerVersion":null},"z":-1})",
         R"({"data":[)" + kA + R"(2,"minVersion":0,"downloadUrl":null,"urlType":0,"priority":0}],)"
                               R"("controllerVersion":"0"})"},
        {R"({"data":{"metaMap":{"a":{"LATESTVERSION":4,"minversion":1}}}})",
         R"({"data":[)" + kA + R"(4,"minVersion":1,"downloadUrl":null,"urlType":0,"priority":0}],)"
                               R"("controllerVersion":"0"})"},
        {R"({"data":{"metaMap":{"a":{"priority":2.0}}}})",
         R"({"data":[)" + kA + R"(0,"minVersion":0,"downloadUrl":null,"urlType":0,"priority":2}],)"
                               R"("controllerVersion":"0"})"},
        {R"({"data":{"metaMap":{"a":{"latestVersion":1},"b":{},"a":{"latestVersion":2}}}})",
         R"({"data":[)" + kA + R"(2,"minVersion":0,"downloadUrl":null,"urlType":0,"priority":0},)"
                               R"({"modelName":"b","latestVersion":0,"minVersion":0,"downloadUrl":null,"urlType":0,)"
                               R"("priority":0}],"controllerVersion":"0"})"},
        {R"({"msg":5,"code":null,"data":{"metaMap":{},"controllerVersion":-3}})",
         R"({"data":[],"controllerVersion":"-3"})"},
        {R"({"msg":null,"data":{"metaMap":{}},"data":{"metaMap":{"a":{}}}})",
         R"({"data":[)" + kA + R"(0,"minVersion":0,"downloadUrl":null,"urlType":0,"priority":0}],)"
                               R"("controllerVersion":"0"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = PublishConfigResult::Parse(c.text);
        EXPECT_EQ(ConfigLoader::SerializeVersions(*result.ConvertToLocalConfigVersions()), c.versions);
        // A copy of the result must convert to the same text as the original.
        EXPECT_EQ(ConfigLoader::SerializeVersions(*PublishConfigResult(result).ConvertToLocalConfigVersions()),
                  c.versions);
    }
    // Numbers must be whole and fit 32 bits: 1.5 fails, and so do 4294967296, which would become 0
    // if cut to 32 bits, and 2147483648, one above the largest int32. Null is accepted for "code"
    // above but not for latestVersion.
    for (const char* bad : {R"({"code":1.5,"data":{"metaMap":{}}})", R"({"code":4294967296,"data":{"metaMap":{}}})",
                            R"({"data":{"metaMap":{},"controllerVersion":"1"}})", R"({"data":{"metaMap":{"a":1}}})",
                            R"({"data":{"metaMap":{"a":{"modelName":1}}}})",
                            R"({"data":{"metaMap":{"a":{"latestVersion":null}}}})",
                            R"({"data":{"metaMap":{"a":{"latestVersion":2147483648}}}})",
                            R"({"data":{"metaMap":{"a":{"priority":[1]}}}})", R"({"data":{"metaMap":{}}} x)", "[]",
                            R"({"data":null})", R"({"data":{"metaMap":null}})", R"({"data":{"metaMap":{"a":{})", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(PublishConfigResult::Parse(bad), engine::FormatException);
    }
}

}  // namespace
// The environment name survives a restart through the stored settings; a fresh install reads
// the default.
TEST_F(ConfigManagerTest, TheConfigurationEnvironmentIsStoredAndDefaultsOnAFreshInstall) {
    // Settings and environment name are both held in memory, so both are reset. The persistent
    // folder is new, and Get therefore has to give the default.
    engine::Prefs::ResetShared();
    NacosEnvironment::Reset();
    EXPECT_EQ(NacosEnvironment::Get(), "al-env-0");
    NacosEnvironment::Set("al-env-2");
    EXPECT_EQ(NacosEnvironment::Get(), "al-env-2");
    // Dropping both copies in memory forces the next Get to go back to what Set stored.
    engine::Prefs::ResetShared();  // as at the next start
    NacosEnvironment::Reset();
    EXPECT_EQ(NacosEnvironment::Get(), "al-env-2");
    EXPECT_EQ(engine::Prefs::Shared().GetString("key_nacos"), "al-env-2");
    // Leaves no environment name or loaded settings behind for the tests that follow.
    NacosEnvironment::Reset();
    engine::Prefs::ResetShared();
}

}  // namespace configtest
