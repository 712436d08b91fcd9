/*
 * Runs AssetStartup::StartInit and the AssetLoader beneath it against files written to temporary
 * folders. Each test writes packaged assets or local bundles first, starts the initialisation,
 * ticks frames until the task is complete, and then asks the static loader what it accepted. The
 * order matters, because local bundles are checked during the initialisation. Typed loading and
 * FrameworkInit's packaged readers are tested on top of the same start.
 */
#include "engine/base/Hash.h"
#include "tests/foundation/launcher/LauncherFixture.h"

namespace launchtest {
namespace {

class AssetStartupTest : public LauncherFixture {
protected:
    AssetStartup* MakeStartup() { return engine::GameObject::Create("Assets")->AddComponent<AssetStartup>(); }
    void Run(AssetStartup* startup) {
        auto task = startup->StartInit();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
    }
};

TEST_F(AssetStartupTest, SettingsReachTheLoaderAndTheManagerIsAttachedOnce) {
    auto* startup = MakeStartup();
    startup->autoUpdate = false;
    startup->loggable = true;
    startup->verifyMode = engine::VerifyMode::Hash;
    int completed = 0;
    startup->completed.Add([&] { ++completed; });
    Run(startup);
    EXPECT_FALSE(engine::AssetLoader::AutoUpdate());
    EXPECT_TRUE(engine::AssetLoader::Loggable());
    EXPECT_EQ(engine::AssetLoader::GetVerifyMode(), engine::VerifyMode::Hash);
    EXPECT_EQ(completed, 1);
    // Running the same component again must reuse the manager already attached, while the
    // completed event is raised a second time.
    Run(startup);
    EXPECT_EQ(startup->GetGameObject()->GetComponents<engine::AssetLoaderManager>().size(), 1u);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(engine::AssetLoader::IsInitialized());
}

TEST_F(AssetStartupTest, TimeSlicingIsOffDuringTheInitialisationThenRestored) {
    // Both starting values are tried, so a start that merely set the flag to a constant afterwards
    // would fail one of them.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        // An entry to verify keeps the task open for a frame; without it there might be no moment
        // at which to observe the flag.
        AddLocalBundle("bundle", "{}", 2, "");
        engine::AssetUpdater::AutoTimeSlicing = before;
        auto* startup = MakeStartup();
        // Starts as true, so the false expected below has to come from the real reading.
        bool seenDuring = true;
        auto task = startup->StartInit();
        ASSERT_FALSE(task.IsCompleted());  // one local entry waits for the manager's frame
        seenDuring = engine::AssetUpdater::AutoTimeSlicing;
        ASSERT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
        EXPECT_FALSE(seenDuring);
        EXPECT_EQ(engine::AssetUpdater::AutoTimeSlicing, before);
    }
}

TEST_F(AssetStartupTest, SlicedVerificationSpreadsOverFrames) {
    for (int i = 0; i < 9; ++i) AddLocalBundle("b" + std::to_string(i), "{}", 2, "");
    engine::AssetUpdater::AutoTimeSlicing = true;
    engine::AssetUpdater::MaxVerifyPerFrame = 4;
    // Called on the loader directly, because StartInit turns time slicing off while it runs and
    // the entries would not be spread.
    auto task = engine::AssetLoader::InitializeVersions();
    ASSERT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(engine::AssetLoader::LastReport().localAccepted, 9);
    EXPECT_EQ(engine::AssetLoader::LastReport().frames, 3);  // 4 + 4 + 1
}

TEST_F(AssetStartupTest, LocalBundlesFailingTheirCheckAreIgnoredAndLogged) {
    // Each address also exists in the package with other content, so the loaded text tells which
    // source won.
    WriteAsset("shop_table.json", "packaged");
    WriteAsset("item_table.json", "packaged");
    WriteAsset("menu_table.json", "packaged");
    const std::string good = R"({"v":2})";
    AddLocalBundle("shop_table", good, int64_t(good.size()), engine::Sha256Hex(good), 2);
    AddLocalBundle("item_table", good, 99, engine::Sha256Hex(good), 2);         // wrong size
    // The size is right here, so this entry is caught in Hash mode but accepted in Size mode
    // further down.
    AddLocalBundle("menu_table", good, int64_t(good.size()), "00ff", 2);        // wrong hash
    auto* startup = MakeStartup();
    startup->verifyMode = engine::VerifyMode::Hash;
    engine::LogCapture log;
    Run(startup);
    // A bundle that passes its checks takes precedence over the packaged file.
    EXPECT_EQ(engine::AssetLoader::LoadTextAsset("shop_table")->text, good);
    EXPECT_EQ(engine::AssetLoader::LoadTextAsset("item_table")->text, "packaged");
    EXPECT_EQ(engine::AssetLoader::LoadTextAsset("menu_table")->text, "packaged");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "local bundle \"item_table\" ignored: size"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "local bundle \"menu_table\" ignored: SHA-256 differs"));
    EXPECT_FALSE(engine::AssetLoader::Exists("no_such_asset"));
    // Size mode does not read the content.
    auto* sizeOnly = MakeStartup();
    // verifyMode is left at its default here, which compares sizes.
    Run(sizeOnly);
    EXPECT_EQ(engine::AssetLoader::LoadTextAsset("menu_table")->text, good);
    // Automatic update off: the package wins.
    auto* noUpdate = MakeStartup();
    noUpdate->autoUpdate = false;
    Run(noUpdate);
    EXPECT_EQ(engine::AssetLoader::LoadTextAsset("shop_table")->text, "packaged");
}

// The field is lower case while the asset below has the key "Rows", so the typed load has to match
// names regardless of case.
struct TableRecord {
    int32_t rows = 0;
};
ENGINE_REFLECT(TableRecord, ENGINE_FIELD(rows))

TEST_F(AssetStartupTest, TypedLoadOfAJsonAsset) {
    WriteAsset("table.json", R"({"Rows":4})");
    // Truncated JSON gives an empty result, the same as a missing asset, so callers have one
    // failure to handle.
    WriteAsset("broken.json", "{");
    Run(MakeStartup());
    ASSERT_TRUE(engine::AssetLoader::Load<TableRecord>("table"));
    EXPECT_EQ(engine::AssetLoader::Load<TableRecord>("table")->rows, 4);
    EXPECT_FALSE(engine::AssetLoader::Load<TableRecord>("broken"));
    EXPECT_FALSE(engine::AssetLoader::Load<TableRecord>("missing"));
}

TEST_F(AssetStartupTest, PackagedBytesReaderAnswersAfterTheStart) {
    WriteAsset("localConfig_bird_config.json", R"({"birds":[]})");
    // The file is already on disk, but the reader gives nothing until the versions are
    // initialised.
    EXPECT_FALSE(FrameworkInit::ReadPackagedBytes("localConfig_bird_config"));  // before the versions
    Run(MakeStartup());
    auto bytes = FrameworkInit::ReadPackagedBytes("localConfig_bird_config");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"birds":[]})");
    auto async = FrameworkInit::ReadPackagedBytesAsync("localConfig_bird_config");
    // Once the start is done the asynchronous form is complete on return, with no tick needed.
    EXPECT_TRUE(async.IsCompleted());
    EXPECT_FALSE(FrameworkInit::ReadPackagedBytes("localConfig_none"));
}

}  // namespace
}  // namespace launchtest
