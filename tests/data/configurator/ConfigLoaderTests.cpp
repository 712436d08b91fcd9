/*
 * Exercises ConfigLoader's lookup of a model by name, its typed cache, its reaction to bad input
 * and its writing of the versions file. Most tests put content in the packaged map or the download
 * folder, load it both synchronously and through a task, and compare the record or the captured
 * log. A cached record hides later changes to its file, so tests drop the cache wherever the file
 * must be read again. Versions writes finish in the background, so tests wait for the pending
 * count to reach zero before they look at the file. The last test needs no fixture and compares
 * only the produced text.
 */
#include <filesystem>

#include "engine/base/ReflectJson.h"
#include "model/Activity.h"
#include "tests/data/configurator/ConfigFixture.h"

namespace configtest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class ConfigLoaderTest : public ConfigFixture {};

TEST_F(ConfigLoaderTest, DownloadedFileWinsOverPackagedAsset) {
    // The packaged name carries the prefix "localConfig_", while the downloaded file uses the bare
    // model name.
    InstallAssets({{"localConfig_bird_config", R"({"birds":[{"id":1,"name":"packaged"}]})"}});
    auto packaged = ConfigLoader::LoadConfig<BirdConfig>("bird_config");
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->birds.at(0).name, "packaged");

    WriteDownload("bird_config", R"({"Birds":[{"ID":2,"name":"downloaded","speed":1.5}]})");
    // Without this the next load would return the packaged record from the cache and never look at
    // the new file.
    ConfigLoader::RemoveCache("bird_config");
    auto sync = ConfigLoader::LoadConfig<BirdConfig>("bird_config");
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->birds.at(0).name, "downloaded");
    EXPECT_EQ(sync->birds.at(0).id, 2);  // keys match ignoring case when no exact key exists
    ConfigLoader::RemoveCache("bird_config");
    auto async = Await(ConfigLoader::LoadConfigAsync<BirdConfig>("bird_config"));
    ASSERT_TRUE(async);
    EXPECT_FLOAT_EQ(async->birds.at(0).speed, 1.5f);
    EXPECT_TRUE(ConfigLoader::IsCached("bird_config"));
}

TEST_F(ConfigLoaderTest, AbsentEverywhereIsNullWithoutALogLine) {
    // An empty map still installs both readers; they answer that the asset does not exist, which
    // differs from having no reader, as tested further down.
    InstallAssets({});
    LogCapture log;
    EXPECT_FALSE(ConfigLoader::LoadConfig<BirdConfig>("bird_config"));
    EXPECT_FALSE(Await(ConfigLoader::LoadConfigAsync<BirdConfig>("bird_config")));
    EXPECT_FALSE(ConfigLoader::LoadFileContent("bird_config"));
    EXPECT_TRUE(log.Entries().empty());
    // Without any reader either.
    ConfigLoader::AssetFileLoader = nullptr;
    ConfigLoader::AssetFileAsyncLoader = nullptr;
    EXPECT_FALSE(ConfigLoader::LoadConfig<BirdConfig>("bird_config"));
    EXPECT_FALSE(Await(ConfigLoader::LoadFileContentAsync("bird_config")));
}

TEST_F(ConfigLoaderTest, BadContentIsNullLoggedAsInformationNotCachedAndRetried) {
    // 200 open brackets go past the nesting limit of 128 named in the case below.
    std::string deep(200, '[');
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "birds?"},
        {"truncated", R"({"birds":[{"id":1,)"},
        {"deeper than 128", R"({"birds":)" + deep},
        {"wrong kind of member", R"({"birds":{"id":1}})"},
        {"wrong kind of document", R"([1,2,3])"},
        {"number out of range", R"({"birds":[{"id":99999999999}]})"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        ConfigLoader::ClearCache();
        WriteDownload("bird_config", content);
        LogCapture log;
        EXPECT_FALSE(ConfigLoader::LoadConfig<BirdConfig>("bird_config"));
        EXPECT_FALSE(Await(ConfigLoader::LoadConfigAsync<BirdConfig>("bird_config")));
        // One line for each of the two loads: the first failure leaves nothing in the cache, so
        // the second load reads and reports the content again.
        EXPECT_EQ(log.Count(LogLevel::Info), 2u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_FALSE(ConfigLoader::IsCached("bird_config"));
    }
    // The cache is not cleared here, so this load succeeds only if the last bad content was not
    // remembered.
    WriteDownload("bird_config", R"({"birds":[{"id":7}]})");
    auto fixed = ConfigLoader::LoadConfig<BirdConfig>("bird_config");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->birds.at(0).id, 7);
}

TEST_F(ConfigLoaderTest, OversizedContentIsRefused) {
    // One byte over the limit. The raw load does not parse, so the refusal is about size alone,
    // and it is logged as an error, unlike content that fails to parse.
    std::string big(size_t(ConfigLoader::kMaxContentBytes) + 1, ' ');
    WriteDownload("bird_config", big);
    LogCapture log;
    EXPECT_FALSE(ConfigLoader::LoadFileContent("bird_config"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load file content: "));
    // The rest keeps working.
    WriteDownload("other", R"({"x":3})");
    ASSERT_TRUE(ConfigLoader::LoadConfig<OtherConfig>("other"));
}

// A record's after-read hook runs when the loader reads it, on both paths: the maps derived from
// the document are there, and the document's own copy of a derived map is not read.
TEST_F(ConfigLoaderTest, LoadedRecordsRunTheirAfterReadHooks) {
    using Bundle = Core::Model::Activity::ActivityCfgBundle;
    // The document brings its own activityIdMap with the single entry "zz". A count of 2 with "a2"
    // found therefore shows that the map was built from activityList and the document's copy was
    // passed over.
    InstallAssets({{"localConfig_common_activity_config", R"({"activityList": [
        {"baseConfig": {"actId": "a1", "rwdSource": "s1"}}, {"baseConfig": {"actId": "a2", "rwdSource": "s2"}}],
        "activityIdMap": {"zz": {"baseConfig": {"actId": "zz"}}}})"}});
    auto check = [](const std::shared_ptr<Bundle>& bundle) {
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->activityIdMap.Count(), 2);
        ASSERT_NE(bundle->activityIdMap.Find("a2"), nullptr);
        EXPECT_EQ(*bundle->activityIdMap.Find("a2"), (*bundle->activityList)[1]);
        EXPECT_NE(bundle->activitySourceMap.Find("s1"), nullptr);
    };
    check(ConfigLoader::LoadConfig<Bundle>("common_activity_config"));
    // Makes the asynchronous load read the document and run the hook itself instead of returning
    // the record cached by the first load.
    ConfigLoader::RemoveCache("common_activity_config");
    check(Await(ConfigLoader::LoadConfigAsync<Bundle>("common_activity_config")));
}

TEST_F(ConfigLoaderTest, CachedAsAnotherTypeIsNullAndKept) {
    WriteDownload("bird_config", R"({"birds":[{"id":1}]})");
    auto birds = ConfigLoader::LoadConfig<BirdConfig>("bird_config");
    ASSERT_TRUE(birds);
    // A cached record of another type gives null; the loader neither reads the file again as the
    // asked type nor replaces the entry, which the last line confirms.
    EXPECT_FALSE(ConfigLoader::LoadConfig<OtherConfig>("bird_config"));
    EXPECT_FALSE(Await(ConfigLoader::LoadConfigAsync<OtherConfig>("bird_config")));
    EXPECT_EQ(ConfigLoader::LoadConfig<BirdConfig>("bird_config"), birds);  // the same record
}

TEST_F(ConfigLoaderTest, RawContentOfACachedModelIsReadAgain) {
    WriteDownload("bird_config", R"({"birds":[]})");
    ASSERT_TRUE(ConfigLoader::LoadConfig<BirdConfig>("bird_config"));
    // The file changes while the typed record stays cached. Raw loads then give the text with id
    // 9, and the typed load still gives the empty list from the first read.
    WriteDownload("bird_config", R"({"birds":[{"id":9}]})");
    EXPECT_EQ(Text(*ConfigLoader::LoadFileContent("bird_config")), R"({"birds":[{"id":9}]})");
    EXPECT_EQ(Text(*Await(ConfigLoader::LoadFileContentAsync("bird_config"))), R"({"birds":[{"id":9}]})");
    EXPECT_TRUE(ConfigLoader::LoadConfig<BirdConfig>("bird_config")->birds.empty());  // cache until removed
}

TEST_F(ConfigLoaderTest, VersionsFileReadsAndFallback) {
    // The versions record is packaged under its bare name. The second asset, with the usual prefix
    // and an empty list, is there to be passed over; reading it would give a size of 0 instead of
    // 1.
    InstallAssets({{"config_versions", R"({"data":[{"modelName":"a","latestVersion":2}],"controllerVersion":"1"})"},
                   {"localConfig_config_versions", R"({"data":[]})"}});
    auto packaged = Await(ConfigLoader::LoadVersionsAsync());
    ASSERT_TRUE(packaged);
    ASSERT_EQ(packaged->data->size(), 1u);
    EXPECT_EQ(packaged->data->at(0).latestVersion, 2);

    // The download wins even when it is empty: the packaged record is still installed, yet the
    // result is null.
    WriteDownload("config_versions", "");
    EXPECT_FALSE(Await(ConfigLoader::LoadVersionsAsync()));  // empty file: null, not an error
    WriteDownload("config_versions", "{\"data\":");
    EXPECT_FALSE(Await(ConfigLoader::LoadVersionsAsync()));
}

TEST_F(ConfigLoaderTest, VersionsFileByteForByte) {
    ConfigVersions versions;
    ConfigVersion v;
    v.modelName = "bird_config";
    v.latestVersion = 3;
    versions.data->push_back(v);
    versions.controllerVersion = "7";
    ConfigLoader::WriteVersions(versions);
    // WriteVersions returns before the file is complete, so the text can be read only once no
    // write is pending.
    ASSERT_TRUE(TickUntil([] { return ConfigLoader::PendingVersionWrites() == 0; }));
    // Fixes member order and spacing. An absent downloadUrl is written as null, not left out, and
    // reads back as having no value.
    EXPECT_EQ(engine::File::ReadAllText(DownloadFile("config_versions")),
              R"({"data":[{"modelName":"bird_config","latestVersion":3,"minVersion":0,"downloadUrl":null,)"
              R"("urlType":0,"priority":0}],"controllerVersion":"7"})");
    auto back = Await(ConfigLoader::LoadVersionsAsync());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->data->at(0).downloadUrl.has_value());
}

TEST_F(ConfigLoaderTest, LaterVersionsWriteIsNeverReplacedByAnEarlierOne) {
    // The twenty writes are issued without a frame between them, so they can overlap. Whatever
    // order they are worked off in, the file must end with the last one issued, "20".
    for (int i = 1; i <= 20; ++i) {
        ConfigVersions versions;
        versions.controllerVersion = std::to_string(i);
        ConfigLoader::WriteVersions(versions);
    }
    ASSERT_TRUE(TickUntil([] { return ConfigLoader::PendingVersionWrites() == 0; }));
    EXPECT_EQ(engine::File::ReadAllText(DownloadFile("config_versions")), R"({"data":[],"controllerVersion":"20"})");
}

TEST_F(ConfigLoaderTest, WriteNewestConfigNullWritesNothingAndMakesNoFolder) {
    // Removes the folder that Init made, so that its absence after the null write shows nothing
    // was created. The real write then has to create it again.
    std::filesystem::remove_all(ConfigLoader::DownloadPath);
    ConfigLoader::WriteNewestConfig("bird_config", std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(ConfigLoader::DownloadPath));
    ConfigLoader::WriteNewestConfig("bird_config", Bytes("{}"));
    EXPECT_EQ(engine::File::ReadAllText(DownloadFile("bird_config")), "{}");
}

TEST_F(ConfigLoaderTest, ModelLeftMidWriteReadsItsOldContent) {
    WriteDownload("bird_config", R"({"birds":[{"id":1}]})");
    // A crash between the temporary file and the rename leaves the temporary beside the model.
    WriteDownload("bird_config.tmp-4711", R"({"birds":[{"id":2)");
    auto config = ConfigLoader::LoadConfig<BirdConfig>("bird_config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->birds.at(0).id, 1);
    // The leftover temporary file must not get in the way of a later write of the same model. The
    // write is complete on return, so the next line reads it without ticking.
    ConfigLoader::WriteNewestConfig("bird_config", Bytes(R"({"birds":[{"id":3}]})"));
    EXPECT_EQ(Text(*ConfigLoader::LoadFileContent("bird_config")), R"({"birds":[{"id":3}]})");
}

TEST_F(ConfigLoaderTest, NamesLeavingTheDownloadFolderAreRefused) {
    std::filesystem::create_directories(root_ / "data" / "x");
    // A valid document right above the download folder, where "../secret" would lead. Null below
    // therefore comes from refusing the name and not from a missing or unreadable file.
    engine::File::WriteAllText((root_ / "data" / "secret").string(), R"({"x":1})");
    for (const char* name : {"../secret", "/etc/passwd", "a\\b", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(ConfigLoader::LoadFileContent(name));
        EXPECT_FALSE(ConfigLoader::LoadConfig<OtherConfig>(name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load file content: "));
        // Loading answers a refused name with null and a log line, but writing throws, so callers
        // that write must be ready for the exception.
        EXPECT_THROW(ConfigLoader::WriteNewestConfig(name, Bytes("{}")), engine::ArgumentException);
    }
    EXPECT_EQ(engine::File::ReadAllText((root_ / "data" / "secret").string()), R"({"x":1})");
}

TEST_F(ConfigLoaderTest, ThrowingAssetReaderIsLoggedAndNull) {
    // With no downloaded file the loader gets as far as this reader. Its exception must end as a
    // log line carrying its message and must not reach the caller.
    ConfigLoader::AssetFileLoader = [](const std::string&) -> std::optional<std::vector<uint8_t>> {
        throw engine::IOException("disk on fire");
    };
    LogCapture log;
    EXPECT_FALSE(ConfigLoader::LoadConfig<BirdConfig>("bird_config"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load file content: disk on fire"));
}

TEST_F(ConfigLoaderTest, SettingsRecordAndDeploymentOverride) {
    // No settings file exists yet, so these are the built-in defaults. The settings are read anew
    // on the later call, which sees the file written below.
    auto defaults = ConfigLoader::ConfigSettings();
    EXPECT_FALSE(defaults->debugMode);
    EXPECT_FALSE(defaults->configVersionUrl.has_value());
    EXPECT_EQ(defaults->downloadSavePath, "ConfigFiles");
    engine::File::WriteAllText((root_ / "assets" / "ConfigSettings.json").string(),
                               R"({"configVersionUrl":"http://a/publish","downloadSavePath":"Cfg"})");
    // The override applies member by member: it replaces the URL from the file but leaves
    // "downloadSavePath" as the file gives it.
    engine::SettingsOverrides::Set("ConfigSettings", {{"configVersionUrl", "http://127.0.0.1:9/publish"}});
    auto settings = ConfigLoader::ConfigSettings();
    EXPECT_EQ(settings->configVersionUrl.value_or(""), "http://127.0.0.1:9/publish");
    EXPECT_EQ(settings->downloadSavePath, "Cfg");
    // DownloadPath changes only when Init runs again, which also creates the new folder.
    ConfigLoader::Init();
    EXPECT_EQ(ConfigLoader::DownloadPath, (root_ / "data" / "Cfg").string());
    EXPECT_TRUE(std::filesystem::is_directory(ConfigLoader::DownloadPath));
}

// The stored versions text is the record's compact JSON, as the library writes it.
TEST(ConfigVersionsText, SameAsTheLibrarysJson) {
    auto version = [](std::optional<std::string> name, std::optional<std::string> url, int32_t latest, int32_t min) {
        ConfigVersion v;
        v.modelName = std::move(name);
        v.downloadUrl = std::move(url);
        v.latestVersion = latest;
        v.minVersion = min;
        v.urlType = 2;
        // Varies with the version and can be negative: 7 gives 1, while INT32_MIN gives -2,
        // because % keeps the sign of the dividend.
        v.priority = latest % 3;
        return v;
    };
    // The cases cover a null list, an empty list, quotes and absent members, control and
    // multi-byte characters, and last a byte that is not valid UTF-8.
    std::vector<ConfigVersions> cases(5);
    cases[0].data.reset();
    cases[1].controllerVersion = "12";
    cases[2].data->push_back(version("bird_config", "https://cdn/x?a=1&b=\"2\"", 7, -7));
    cases[2].data->push_back(version(std::nullopt, std::nullopt, 0, 0));
    cases[3].data->push_back(version("a\\b/c\n\t\x01\x7f", "\xc3\xa9\xe4\xb8\xad", INT32_MAX, -INT32_MAX));
    cases[3].controllerVersion = "";
    cases[4].data->push_back(version("\xff", "x", INT32_MIN, INT32_MAX));
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string library, ours;
        // An exception becomes text on both sides, so where the library refuses a record,
        // SerializeVersions must refuse it with the same message.
        try {
            library = engine::ToJson(cases[i]).dump();
        } catch (const std::exception& e) {
            library = std::string("error: ") + e.what();
        }
        try {
            ours = ConfigLoader::SerializeVersions(cases[i]);
        } catch (const std::exception& e) {
            ours = std::string("error: ") + e.what();
        }
        EXPECT_EQ(ours, library) << i;
    }
    EXPECT_EQ(ConfigLoader::SerializeVersions(cases[0]), R"({"data":null,"controllerVersion":null})");
}

}  // namespace
}  // namespace configtest
