// The start-up helpers beside the splash page: the store's saver and the legal buttons.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Screen.h"
#include "engine/render/UrlOpener.h"
#include "engine/tween/TweenCapacity.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/GameSettings.h"
#include "game/app/LauncherSettings.h"
#include "game/app/LocalStorageMono.h"
#include "game/social/ui/PrivacyPolicyBtn.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

// Runs the saver against a store kept in memory: settings holds what was written and writes counts
// the saves. A player on a manual clock supplies the application events.
class LocalStorageMonoTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the generated formatters are in place before a test uses the
    // store.
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        // Read before the player is made, so that TearDown can put back the clock that was in use
        // earlier.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // Both callbacks capture this fixture, so TearDown must take them out before it is gone.
        // Reading a missing key yields an empty string and also adds that key to the map.
        LocalUserDataStore::SetBackend([this](const std::string& k) { return settings[k]; },
                                       [this](const std::string& k, const std::string& v) {
                                           settings[k] = v;
                                           ++writes;
                                       });
        GameData::Reset();
    }
    void TearDown() override {
        // The saver outlives the test body, so it is destroyed by hand here. The check covers a
        // test that never made one.
        if (auto* mono = LocalStorageMono::Instance()) engine::DestroyImmediate(mono->GetGameObject());
        LocalUserDataStore::SetBackend(nullptr, nullptr);
        LocalUserDataStore::ClearHandlers();
        GameData::Reset();
        // The player goes before the old clock is set again.
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    std::map<std::string, std::string> settings;
    int writes = 0;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(LocalStorageMonoTest, SetupMakesOneLastingSaver) {
    auto* first = LocalStorageMono::Setup();
    ASSERT_NE(first, nullptr);
    // A second Setup returns the existing saver, so callers need not check whether one is there.
    EXPECT_EQ(LocalStorageMono::Setup(), first);
    EXPECT_EQ(first->GetGameObject()->Name(), LocalStorageMono::kObjectName);
}

TEST_F(LocalStorageMonoTest, SavesWhenTheApplicationStepsAway) {
    LocalStorageMono::Setup();
    // The cases share one player and depend on their order: each pause or blur is undone by the
    // case after it, and quitting comes last. Leaving saves once, and coming back does not save.
    const struct {
        const char* what;
        void (*act)(engine::Player&);
        int writes;
    } cases[] = {
        {"paused", [](engine::Player& p) { p.SetApplicationPaused(true); }, 1},
        {"resumed", [](engine::Player& p) { p.SetApplicationPaused(false); }, 0},
        {"blurred", [](engine::Player& p) { p.SetApplicationFocused(false); }, 1},
        {"focused", [](engine::Player& p) { p.SetApplicationFocused(true); }, 0},
        {"quit", [](engine::Player& p) { p.Quit(); }, 1},
    };
    for (const auto& c : cases) {
        // Cleared before each act, so a save from an earlier case is not counted again.
        writes = 0;
        c.act(*player_);
        EXPECT_EQ(writes, c.writes) << c.what;
    }
    EXPECT_EQ(settings.count(LocalUserDataStore::kStorageKey), 1u);
}

// Adding the component is enough to apply the settings, as no frame is run before the checks.
TEST(LauncherSettingsTest, TheLaunchersObjectSetsTheEngineUpWhenCreated) {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    // Vibration and the sleep timeout are first put into a different state, so the checks cannot
    // pass on values left from before.
    engine::Vibration::Reset();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    auto* go = engine::GameObject::Create("Launcher");
    go->AddComponent<LauncherSettings>();
    EXPECT_TRUE(engine::Vibration::IsInitialized());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(engine::tween::TweenCapacity(), 500);
    EXPECT_EQ(engine::tween::SequenceCapacity(), 200);
    engine::DestroyImmediate(go);
    // These settings belong to the process, not to the object, so destroying the launcher does not
    // undo them and they are reset for later tests.
    engine::Vibration::Reset();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    engine::tween::SetCapacity(0, 0);
}

TEST(PrivacyPolicyBtnTest, EachButtonOpensItsAddress) {
    // The list of opened addresses is shared, so it is cleared before and after.
    engine::UrlOpener::Clear();
    auto* go = engine::GameObject::Create("PrivacyPolicyBtn");
    auto* btn = go->AddComponent<PrivacyPolicyBtn>();
    btn->OnPrivacyClick();
    btn->OnTermsClick();
    // The comparison covers order and count as well: one address for each click, privacy first.
    EXPECT_EQ(engine::UrlOpener::Opened(), (std::vector<std::string>{GameSettings::PrivacyPolicy(), GameSettings::TermsService()}));
    engine::UrlOpener::Clear();
    engine::DestroyImmediate(go);
}

}  // namespace
