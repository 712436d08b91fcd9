// Small shared kits: count texts, time-windowed schedules, reward lines with boxes opened, the
// nearest pick under a ray, named pools of copies and the list of view copies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/assets/AssetDownload.h"
#include "engine/assets/PictureLoader.h"
#include "engine/core/Log.h"
#include "game/kit/DownloadProgressRunner.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "game/kit/AssetShortcuts.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/DelayedActions.h"
#include "game/kit/NamedTemplatePool.h"
#include "game/kit/PhysicsPick.h"
#include "game/items/RewardMerge.h"
#include "game/kit/TextFormat.h"
#include "game/kit/TimedSchedule.h"
#include "game/kit/ViewInstanceList.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameData.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"

namespace {

// Numbers below 10000 in size are written out. Larger ones are cut to three digits with K or M,
// and M is the largest unit, so huge values get zeros: 9876543210 is 9876.5M and reads 9870M.
TEST(TextFormatTest, CountsAreCutToThreeDigits) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {9999, "9999"}, {10000, "10K"}, {12345, "12.3K"}, {123456, "123K"},
        {999999, "999K"}, {1000000, "1M"}, {1234567, "1.23M"}, {98765432, "98.7M"}, {123456789, "123M"},
        {9876543210, "9870M"}, {-15500, "-15.5K"}, {-9999, "-9999"}, {INT64_MIN, "-9220000000000M"},
    };
    // Digits are cut, not rounded: 999999 stays 999K instead of becoming 1M, and 12345 gives
    // 12.3K. INT64_MIN is in the list because its positive counterpart does not fit into int64_t,
    // so simply negating it would overflow.
    for (const auto& [value, text] : cases) EXPECT_EQ(TextFormat::FormatCount(value), text) << value;
    // The same edge for 32 bits: the smallest int32_t has no positive counterpart of its type.
    // 2147.48M is cut to 2140M.
    EXPECT_EQ(TextFormat::FormatCount(int32_t(-2147483648)), "-2140M");
}

// Adds nothing to TimedEntry; it gives the schedule a concrete entry type to hold.
struct Window : TimedEntry {};

std::shared_ptr<Window> W(int32_t id, int64_t start, int64_t end) {
    auto w = std::make_shared<Window>();
    w->id = id;
    w->startTime = start;
    w->endTime = end;
    return w;
}

class TimedScheduleTest : public ::testing::Test {
protected:
    // The getter reads the fixture's now on each call, so a test moves the server time by
    // assigning to it.
    void SetUp() override { TimeKit::SetupServerTimeGetter([this] { return now; }); }
    // The getter holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { TimeKit::SetupServerTimeGetter(nullptr); }
    int64_t now = 0;
};

TEST_F(TimedScheduleTest, CurrentDropsEndedEntriesAndWaitsForTheNextStart) {
    TimedSchedule<Window> schedule;
    // The entries come in out of order and with a null between them. The checks below still find 1
    // first and 3 last, and no entry for the null.
    schedule.AddRange({W(3, 300, 400), W(1, 100, 200), nullptr, W(2, 200, 250)}, true);
    schedule.Add(nullptr, true);
    now = 50;
    EXPECT_EQ(schedule.Current(), nullptr);
    EXPECT_EQ(schedule.CurrentOrNext()->id, 1);
    now = 260;  // 1 and 2 have ended, 3 has not started
    // At 260 no window is open: 2 ended at 250 and 3 starts at 300. The gap gives null, not the
    // nearest entry, and the ended ones leave the list.
    EXPECT_EQ(schedule.Current(), nullptr);
    EXPECT_EQ(schedule.Entries().size(), 1u);
    EXPECT_EQ(schedule.CurrentOrNext()->id, 3);
    // The start belongs to the window: at exactly 300 entry 3 is current.
    now = 300;
    EXPECT_EQ(schedule.Current()->id, 3);
    // Asked relative to the current entry, which is 3 here: 2 lies before it, while the current
    // entry does not lie before itself.
    EXPECT_TRUE(schedule.IsBeforeCurrent(2));
    EXPECT_FALSE(schedule.IsBeforeCurrent(3));
    std::shared_ptr<Window> found;
    EXPECT_TRUE(schedule.TryGetById(1, found));  // the index keeps dropped entries
    EXPECT_FALSE(schedule.TryGetById(9, found));
    // The end does not belong to the window: at exactly 400 the entry is over, and the list
    // becomes empty.
    now = 400;
    EXPECT_EQ(schedule.Current(), nullptr);
    EXPECT_TRUE(schedule.Entries().empty());

    // An end of -1 means no end: the entry is inactive before its start at 10 and still active at
    // 1000000.
    auto open = W(5, 10, -1);
    now = 9;
    EXPECT_TRUE(open->IsInactive());
    now = 1'000'000;
    EXPECT_FALSE(open->IsInactive());
    // The list was emptied above, so this entry alone can be the current one. It also shows that a
    // schedule that has run out accepts new entries.
    schedule.Add(open, false);
    EXPECT_EQ(schedule.Current(), open);
}

TEST(RewardMergeTest, BoxesAreOpenedAndCountsSummedInFirstOrder) {
    GameData::Reset();
    // Without this a box table cached by an earlier test would be used, and the loader set below
    // would not be asked.
    ConfigLoader::ClearCache();
    auto previous = ConfigLoader::AssetFileLoader;
    // Box 105 (id 1, type 5) holds coins x10 and wood x2.
    const std::string table = R"({"fixBoxes": [{"id": 105, "rewards": [{"id": 1, "type": 1, "count": 10},
                                  {"id": 7, "type": 2, "count": 2}], "assetsModel": 1}]})";
    // The table is captured by value, so the loader does not depend on the local string. For names
    // without "box_config" it answers that there is no such file.
    ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name.find("box_config") == std::string::npos) return std::nullopt;
        return std::vector<uint8_t>(table.begin(), table.end());
    };
    auto coins = [](int64_t n) { return ItemKeys::MakeProtoItem(101, n); };
    auto box = [](int32_t key) { return ItemKeys::MakeProtoItem(key, 1); };
    // The first line collects 5 coins, 10 from the opened box and 3 more, 18 in all. Wood comes
    // second because the box stands before the unknown box 205. Box 105 gets no line of its own,
    // as its contents replace it.
    const auto merged = RewardMerge::MergeRewards({coins(5), box(105), coins(3), box(205)});
    // Put back before the first ASSERT, which would leave the test at once on failure and let the
    // fake loader leak into other tests.
    ConfigLoader::AssetFileLoader = previous;
    // Drops the table read from the fake file, so that the next reader loads its own.
    ConfigLoader::ClearCache();
    GameData::Reset();
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(ItemKeys::KeyOf(merged[0]), 101);
    EXPECT_EQ(merged[0].count(), 18);
    // Wood has id 7 and type 2. Its key is the id times 100 plus the type, 702, just as box 105 is
    // id 1 of type 5.
    EXPECT_EQ(ItemKeys::KeyOf(merged[1]), 702);
    EXPECT_EQ(merged[1].count(), 2);
    EXPECT_EQ(ItemKeys::KeyOf(merged[2]), 205);  // no such box: its own line
    EXPECT_EQ(merged[2].count(), 1);
}

// The smallest component the named pool can copy: it carries no data, so copies are told apart by
// their address.
class Spark : public engine::Clonable<Spark> {};

// Gives the tests frames on a manual clock and an empty Spark pool, which is shared by all users
// of that type and would otherwise carry copies from test to test.
class KitObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        NamedTemplatePool<Spark>::Clear(true);
    }
    void TearDown() override {
        // Undone in reverse order: the pooled copies go while the player still exists, and the
        // saved clock comes back last.
        NamedTemplatePool<Spark>::Clear(true);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(KitObjectsTest, NamedPoolsRecycleLiveCopiesOnly) {
    using Pool = NamedTemplatePool<Spark>;
    EXPECT_EQ(Pool::Get("Splash"), nullptr);  // neither idle copies nor a prototype
    auto* first = engine::GameObject::Create("SplashA")->AddComponent<Spark>();
    auto* second = engine::GameObject::Create("SplashB")->AddComponent<Spark>();
    Pool::RegisterPrototype("Splash", first);
    Pool::RegisterPrototype("Splash", second);
    // The first prototype registered under a name stays; registering a second one does not replace
    // it.
    EXPECT_EQ(Pool::GetPrototype("Splash"), first);

    auto* parent = engine::GameObject::Create("Parent")->GetTransform();
    // With nothing idle, each Get makes its own copy of the prototype. The parent is optional and
    // is applied to the copy handed out.
    Spark* a = Pool::Get("Splash", parent);
    Spark* b = Pool::Get("Splash");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform()->Parent(), parent);
    Pool::Return("Splash", a);
    // Returned after a, so b is the next one out when Get is called below.
    Pool::Return("Splash", b);
    Pool::Return("Splash", b);  // already idle: kept once
    Pool::Return("Splash", nullptr);
    // Four returns leave two idle copies: the repeated b and the null add nothing. Were b stored
    // twice, two callers could later be given the same object.
    EXPECT_EQ(Pool::IdleCount("Splash"), 2u);
    // Idle copies are inactive; Get has to switch them on again, as checked below.
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Pool::Get("Splash"), b);  // the last returned first
    EXPECT_TRUE(b->GetGameObject()->ActiveSelf());

    engine::DestroyImmediate(a->GetGameObject());  // the only idle copy dies with its scene
    // The pool still lists a, whose object is dead. Get has to pass over that entry and copy the
    // prototype, so the result is new and nothing idle remains.
    Spark* fresh = Pool::Get("Splash");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(Pool::IdleCount("Splash"), 0u);
}

// An empty component, enough for the list to find on each copy.
class Row : public engine::Behaviour {};

TEST_F(KitObjectsTest, ReleasingAnIdleViewCopyChangesNothing) {
    engine::Template::Register("Test/KitRow", [](engine::GameObject& r) { r.AddComponent<Row>(); });
    auto* parent = engine::GameObject::Create("Parent")->GetTransform();
    ViewInstanceList<Row> list(engine::Template::Get("Test/KitRow"));
    const auto rows = list.Prepare(3, parent);
    // Hides the copies from index 2 on, so two of the three stay in use and rows[2] becomes idle.
    list.HideFrom(2);  // the third is idle
    // Releasing a copy that is already idle must not count. A plain decrement would leave 1 in use
    // here, although two rows are still shown.
    list.Release(rows[2]);
    EXPECT_EQ(list.UsedCount(), 2);
    list.Release(rows[0]);
    EXPECT_EQ(list.UsedCount(), 1);
    list.Release(rows[0]);  // released twice
    EXPECT_EQ(list.UsedCount(), 1);
    // After both repeated releases the one row still in use is rows[1], and it must not have been
    // hidden in place of the released one.
    EXPECT_EQ(list.GetUsed(), std::vector<Row*>{rows[1]});
    EXPECT_TRUE(rows[1]->GetGameObject()->ActiveSelf());
}

TEST_F(KitObjectsTest, TheNearestPickUnderARay) {
    // Places a collider on the z axis, the line along which the ray below travels.
    auto box = [](const char* name, float z) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, z});
        go->AddComponent<engine::BoxCollider>();
        return go;
    };
    // The farther box is created first, so taking the first one made would give the wrong answer.
    auto* far = box("Far", 10);
    auto* near = box("Near", 4);
    (void)far;
    // A step of no length between placing the boxes and casting the ray: physics runs once, but no
    // time passes.
    engine::Physics::Simulate(0);
    // The caller provides the room for hits. Four places are enough for both boxes, so the nearer
    // one can be chosen among them.
    engine::RaycastHit hits[4];
    const engine::Ray ray{{0, 0, -5}, {0, 0, 1}};
    EXPECT_EQ(PhysicsPick::NearestHit(ray, hits, 100, engine::Physics::kAllLayers), near);
    // The ray starts at z = -5, so a reach of 3 ends at z = -2, well before the nearer box at 4.
    EXPECT_EQ(PhysicsPick::NearestHit(ray, hits, 3, engine::Physics::kAllLayers), nullptr);  // out of reach
    // An empty span leaves no room for a hit, so the answer is null even though both boxes lie on
    // the ray.
    EXPECT_EQ(PhysicsPick::NearestHit(ray, std::span<engine::RaycastHit>(), 100, engine::Physics::kAllLayers), nullptr);
}

}  // namespace

namespace {

TEST_F(KitObjectsTest, PulsesRunAtEvenGapsAndVibrateOnlyWhenAllowed) {
    // The record of pulses is global; it is cleared at both ends so the counts belong to this test
    // alone.
    Haptics::pulses.clear();
    GameOptions::Instance().vibrateOn = true;
    std::vector<float> at;
    float clock = 0;
    // Three pulses over 0.6 s are 0.2 s apart and fall at 0, 0.2 and 0.4 s: the gap is the
    // duration divided by the count, and no pulse falls at the very end.
    auto sequence = Haptics::PulseSequence(3, 0.6f, [&] { at.push_back(clock); });
    for (int frame = 0; frame < 60; ++frame) {
        player_->Tick(0.01f);
        // Moved on after the tick, so a pulse notes the time at which its frame began. The
        // tolerance of 0.011 below allows for one frame of 0.01 s.
        clock += 0.01f;
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.0f, 0.011f);
    EXPECT_NEAR(at[1], 0.2f, 0.011f);
    EXPECT_NEAR(at[2], 0.4f, 0.011f);
    ASSERT_EQ(Haptics::pulses.size(), 3u);
    EXPECT_EQ(Haptics::pulses[0].strength, 20);
    GameOptions::Instance().vibrateOn = false;
    // With the option off the pulse is not even recorded, so the count stays at 3.
    Haptics::VibrateMs(30);
    EXPECT_EQ(Haptics::pulses.size(), 3u);
    Haptics::pulses.clear();
}

// A vibration of any style reaches the device for its milliseconds while the option is on.
TEST_F(KitObjectsTest, AStyledVibrationReachesTheDeviceOnlyWhileAllowed) {
    // The desktop implementation records the calls made to it, which lets the test see what would
    // reach a device.
    auto desktop = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
    Com::Vantor::Platform::PlatformAPI::SetAPI(desktop);
    Haptics::pulses.clear();
    // The same call is made twice, first allowed and then not. One device call and one recorded
    // pulse in total show that the second was dropped on both sides.
    for (bool on : {true, false}) {
        GameOptions::Instance().vibrateOn = on;
        Haptics::Vibrate(50, Haptics::Style::Rigid);
    }
    const auto calls = desktop->CallsNamed("Vibrate");
    ASSERT_EQ(calls.size(), 1u);
    // The device call carries just the milliseconds; the style is visible in the pulse record
    // instead.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"50"});
    ASSERT_EQ(Haptics::pulses.size(), 1u);
    EXPECT_EQ(Haptics::pulses[0].style, Haptics::Style::Rigid);
    Haptics::pulses.clear();
    // The platform API is global, so the test's own object is taken out again.
    Com::Vantor::Platform::PlatformAPI::SetAPI(nullptr);
}

}  // namespace

namespace {

// An empty component that serves as the owner of delayed actions; it matters only whether it is
// still alive.
class Host : public engine::Behaviour {};

TEST_F(KitObjectsTest, DelayedActionsRunLaterAndNotAfterTheirHostStops) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Host>();
    player_->Tick(0.01f);
    std::vector<std::string> ran;
    // A delay of 0 frames runs inside the call, before any tick, which is why the next check can
    // follow at once.
    DelayedActions::DelayFrames(0, [&] { ran.push_back("now"); }, host).Forget();
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    DelayedActions::DelayFrames(1, [&] { ran.push_back("frame"); }, host).Forget();
    DelayedActions::DelaySeconds(0.1f, [&] { ran.push_back("seconds"); }, host).Forget();
    // Due at the same time as "seconds" but owned by the other host, so the host is what decides
    // whether it runs.
    DelayedActions::DelaySeconds(0.1f, [&] { ran.push_back("orphan"); }, gone).Forget();
    bool hold = true;
    // The condition reads hold by reference, so the test ends the wait by changing the variable.
    DelayedActions::WaitWhileThen([&] { return hold; }, [&] { ran.push_back("released"); }, host).Forget();
    EXPECT_EQ(ran.size(), 1u);  // nothing more within the starting frame
    // Destroyed before the 0.1 s are over, so "orphan" must not appear in any list below.
    engine::DestroyImmediate(gone->GetGameObject());
    player_->Tick(0.01f);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "frame"}));
    // With the tick before, 0.13 s have passed, enough for the 0.1 s delay. hold is still true, so
    // "released" has to come after "seconds".
    for (int i = 0; i < 12; ++i) player_->Tick(0.01f);
    hold = false;
    // Two frames leave room for the wait to notice the change in one and to run its action in the
    // next.
    player_->Tick(0.01f);
    player_->Tick(0.01f);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "frame", "seconds", "released"}));
}

}  // namespace

namespace {

// Sprites by name through the picture loader: a known name is its picture, an unknown one the
// "icon_quest" sprite, which is loaded once however often it is asked for.
class OriginalMarker : public engine::Behaviour {
public:
    // Counts over all instances, so it also catches a copy that was awakened somewhere. The test
    // sets it to 0 before it relies on it.
    static inline int awakes = 0;
    // Stays 0 unless the builder sets it; 7 shows that the loaded component is the one the builder
    // made.
    int32_t value = 0;
    void Awake() override { ++awakes; }
};
// No template adds this component, so asking for it stands for a component that the asset lacks.
class AbsentMarker : public engine::Behaviour {};

TEST(AssetShortcutsTest, ComponentsComeFromOneDormantOriginalPerName) {
    int builds = 0;
    engine::Template::Register("Test/OriginalAsset", [&builds](engine::GameObject& root) {
        ++builds;
        root.AddComponent<OriginalMarker>()->value = 7;
    });
    // Originals are kept between loads, so they are dropped first; the number of builds below then
    // starts from nothing.
    AssetShortcuts::ClearOriginals();
    OriginalMarker::awakes = 0;

    auto* marker = AssetShortcuts::LoadComponent<OriginalMarker>("Test/OriginalAsset");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 7);
    // The original is kept inactive, which is why Awake does not run on it, although it can be
    // read like any other object.
    EXPECT_FALSE(marker->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(OriginalMarker::awakes, 0);  // dormant: never awakened
    EXPECT_EQ(AssetShortcuts::LoadComponent<OriginalMarker>("Test/OriginalAsset"), marker);
    EXPECT_EQ(AssetShortcuts::LoadComponent<AbsentMarker>("Test/OriginalAsset"), nullptr);
    EXPECT_EQ(AssetShortcuts::LoadOriginal("Test/OriginalAsset"), marker->GetGameObject());
    // Five requests by component or by object, including the one for an absent component, share a
    // single build.
    EXPECT_EQ(builds, 1);
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(AssetShortcuts::LoadComponent<OriginalMarker>("Test/NoSuchAsset"), nullptr);

    // Destroyed by the engine: made again on the next load.
    engine::DestroyImmediate(marker->GetGameObject());
    // The remembered original is dead now. The load has to notice that and build a new one instead
    // of returning the old pointer.
    auto* again = AssetShortcuts::LoadComponent<OriginalMarker>("Test/OriginalAsset");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(OriginalMarker::awakes, 0);
    AssetShortcuts::ClearOriginals();
    // Clearing drops the originals without building any; the next build would come with the next
    // load.
    EXPECT_EQ(builds, 2);
}

TEST(AssetShortcutsTest, AsynchronousLoadsGiveTheObjectOrItsComponentAndHonourCancellation) {
    engine::Template::Register("Test/AsyncAsset", [](engine::GameObject& root) { root.AddComponent<OriginalMarker>(); });
    AssetShortcuts::ClearOriginals();

    auto object = AssetShortcuts::LoadAsyncAsset<engine::GameObject>("Test/AsyncAsset", {});
    // No player runs in this test, so the task has to be complete as soon as the call returns.
    ASSERT_TRUE(object.IsCompletedSuccessfully());
    engine::GameObject* original = object.GetResult();
    ASSERT_NE(original, nullptr);
    // The asynchronous and the direct way share one original; they do not each build their own.
    EXPECT_EQ(original, AssetShortcuts::LoadOriginal("Test/AsyncAsset"));

    auto component = AssetShortcuts::LoadAsyncAsset<OriginalMarker>("Test/AsyncAsset", {});
    ASSERT_TRUE(component.IsCompletedSuccessfully());
    EXPECT_EQ(component.GetResult(), original->GetComponent<OriginalMarker>());

    auto unknown = AssetShortcuts::LoadAsyncAsset<OriginalMarker>("Test/NoSuchAsset", {});
    // An unknown asset is a successful load with a null result, not a failed task, so success
    // alone does not mean that there is an object. A missing component, tested next, behaves the
    // same.
    ASSERT_TRUE(unknown.IsCompletedSuccessfully());
    EXPECT_EQ(unknown.GetResult(), nullptr);
    auto lacking = AssetShortcuts::LoadAsyncAsset<AbsentMarker>("Test/AsyncAsset", {});
    ASSERT_TRUE(lacking.IsCompletedSuccessfully());
    EXPECT_EQ(lacking.GetResult(), nullptr);

    engine::CancellationTokenSource cancelled;
    // Cancelled before the load starts. The asset is already loaded, yet the task ends as
    // cancelled rather than handing out the original.
    cancelled.Cancel();
    auto refused = AssetShortcuts::LoadAsyncAsset<OriginalMarker>("Test/AsyncAsset", cancelled.Token());
    EXPECT_TRUE(refused.IsCanceled());
    AssetShortcuts::ClearOriginals();
}

TEST(AssetShortcutsTest, AnUnknownSpriteIsTheDefaultOneLoadedOnce) {
    std::vector<std::string> loads;
    // The backend has two parts: the first loads a picture and reports it through done within the
    // call, the second says which addresses exist.
    engine::PictureLoader::SetBackend(
        [&loads](const std::string& address, engine::PictureLoader::Done done) {
            loads.push_back(address);
            auto asset = std::make_shared<engine::PictureAsset>();
            asset->address = address;
            asset->sprite = std::make_shared<engine::ui::Sprite>();
            asset->sprite->name = address;
            done(asset);
        },
        [](std::string_view address) { return address == "icon_quest" || address == "icon_coin"; });
    // The default sprite is remembered once loaded, so it is forgotten here to make this backend
    // supply it.
    AssetShortcuts::ResetDefaultSprite();
    EXPECT_EQ(AssetShortcuts::LoadSprite("icon_coin")->name, "icon_coin");
    const auto a = AssetShortcuts::LoadSprite("icon_missing");
    const auto b = AssetShortcuts::LoadSprite("icon_other_missing");
    EXPECT_EQ(a->name, "icon_quest");
    // Two different unknown names share the same sprite object, not just the same name.
    EXPECT_EQ(a, b);
    EXPECT_EQ(AssetShortcuts::DefaultSprite(), a);
    // Names that do not exist are not passed to the loader, and the default appears once although
    // it was used three times.
    EXPECT_EQ(loads, (std::vector<std::string>{"icon_coin", "icon_quest"}));
    // A loader without even the default picture still gives a sprite of that name.
    engine::PictureLoader::SetBackend({}, [](std::string_view) { return false; });
    // Needed after the change of backend: the remembered icon_quest would otherwise hide what
    // happens when the default cannot be loaded either.
    AssetShortcuts::ResetDefaultSprite();
    // icon_coin existed in the backend before; now no address does, so this name too ends at the
    // default.
    EXPECT_EQ(AssetShortcuts::LoadSprite("icon_coin")->name, "icon_quest");
    // The first backend wrote into the local loads, so no backend of this test is left installed
    // when it ends.
    engine::PictureLoader::SetBackend({}, {});
    AssetShortcuts::ResetDefaultSprite();

    // A missing template is an empty optional, whereas sprites fall back to a default.
    EXPECT_FALSE(AssetShortcuts::LoadTemplate("NoSuchTemplate").has_value());
    engine::Template::Register("ShortcutTemplate", [](engine::GameObject&) {});
    ASSERT_TRUE(AssetShortcuts::LoadTemplate("ShortcutTemplate").has_value());
    EXPECT_EQ(AssetShortcuts::LoadTemplate("ShortcutTemplate")->Name(), "ShortcutTemplate");
    engine::audio::AudioClips::Register("warehouse", 1.5f);
    ASSERT_NE(AssetShortcuts::LoadAudioClip("warehouse"), nullptr);
    EXPECT_FLOAT_EQ(AssetShortcuts::LoadAudioClip("warehouse")->length, 1.5f);
}

}  // namespace

namespace {

// A tracked download reports its progress each frame until it succeeds, then completes once; a
// failed one stops, logged, and never completes.
TEST(DownloadProgressRunnerTest, ProgressUntilDoneAndAFailureEndsWithoutCompleting) {
    // The failure below is logged on purpose; the console is muted meanwhile and switched on again
    // at the end.
    engine::Log::SetConsole(false);
    engine::Player loop(std::make_shared<engine::ManualClock>());
    auto* runner = engine::GameObject::Create("Downloads")->AddComponent<DownloadProgressRunner>();
    // The runner makes itself available as the instance once it has been added to an object.
    ASSERT_EQ(DownloadProgressRunner::Instance(), runner);
    auto ok = std::make_shared<engine::AssetDownload>();
    auto bad = std::make_shared<engine::AssetDownload>();
    ok->totalBytes = bad->totalBytes = 1000;
    int okDone = 0, badDone = 0;
    std::vector<int64_t> okProgress;
    int badReports = 0;
    // Notes the bytes of each report, so the list shows both how often and with what values
    // progress was reported.
    runner->TrackDownload(ok, [&] { ++okDone; }, [&](int64_t d, int64_t total, float) {
        okProgress.push_back(d);
        EXPECT_EQ(total, 1000);
    });
    runner->TrackDownload(bad, [&] { ++badDone; }, [&](int64_t, int64_t, float) { ++badReports; });
    // Created before the tick in which the download fails, since it has to be there when the error
    // is written.
    engine::LogCapture log;
    ok->downloadedBytes = 300;
    // Both downloads are still running and each gets one report: 300 bytes for ok, and the single
    // report counted for bad.
    loop.Tick(0.1f);
    ok->downloadedBytes = 700;
    bad->status = engine::AsyncOperationStatus::Failed;
    bad->error = "no space left";
    // ok reports 700. bad is found failed in this frame, so it gets no further report, and its
    // error goes to the log.
    loop.Tick(0.1f);
    ok->downloadedBytes = 1000;
    ok->status = engine::AsyncOperationStatus::Succeeded;
    // The first tick finds ok finished and completes it; the other two show that this is not
    // repeated.
    for (int i = 0; i < 3; ++i) loop.Tick(0.1f);
    // The last 1000 bytes are missing here because the frame that finds the download finished
    // calls the completion, not the progress callback.
    EXPECT_EQ(okProgress, (std::vector<int64_t>{300, 700}));
    EXPECT_EQ(okDone, 1);
    EXPECT_EQ(badReports, 1);
    EXPECT_EQ(badDone, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no space left"));
    // Both leave the runner, the failed one as well, so neither is looked at in later frames.
    EXPECT_EQ(runner->Tracking(), 0u);
    engine::Log::SetConsole(true);
}

}  // namespace
