// Scene changes through the loader and the land scene table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Scheduler.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/ISceneBuild.h"
#include "game/app/SceneLoader.h"
#include "engine/tasks/Waits.h"
#include "game/app/GameData.h"
#include "model/UserData.h"

namespace {

// One journal is shared by the scene builders and the lifecycles, so comparing it whole checks the
// order between loading, leaving and entering as well as the calls themselves.
std::vector<std::string> g_events;

struct Lifecycle : engine::Behaviour, ISceneLifecycle {
    // This is set only after AddComponent returns, so code that runs while the component is being
    // added would see it empty. OnEnter and OnLeave come later and can use it.
    std::string name;
    void OnEnter() override { g_events.push_back(name + ".OnEnter"); }
    void OnLeave() override { g_events.push_back(name + ".OnLeave"); }
};

// A scene built over `frames` more frames; each build frame notes the loader's current scene.
struct BuiltLifecycle : Lifecycle, ISceneBuild {
    int frames = 0;
    engine::Task<void> Build() override {
        for (int i = 0; i < frames; ++i) {
            // The note is written before the wait, so three frames leave the notes 0, 1 and 2, and
            // Build ends only after a further frame has followed the last one.
            g_events.push_back(name + ".build " + std::to_string(i) + " (current '" + SceneLoader::CurrentScene() + "')");
            co_await engine::NextFrame();
        }
    }
};

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Built", [](engine::Scene&) {
        g_events.push_back("load Built");
        auto* root = engine::GameObject::Create("lifecycle");
        root->SetTag(SceneLoader::kLifecycleTag);
        auto* lifecycle = root->AddComponent<BuiltLifecycle>();
        lifecycle->name = "Built";
        lifecycle->frames = 3;
    });
    for (std::string name : {"A", "B", "CoreScene_Homeland", "CoreScene_Adventure", "CoreScene_Activity", "EmptyScene"}) {
        // The name is captured by value because the builder runs long after the loop variable is
        // gone.
        engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
            g_events.push_back("load " + name);
            auto* root = engine::GameObject::Create("lifecycle");
            root->SetTag(SceneLoader::kLifecycleTag);
            root->AddComponent<Lifecycle>()->name = name;
        });
    }
    engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) { g_events.push_back("load LoadingScene"); });
    engine::SceneManager::RegisterScene("Bare", [](engine::Scene&) {
        auto* root = engine::GameObject::Create("root");
        // The tagged lifecycle sits on a child here, not on a root object. The loader does not
        // accept it there and reports the scene as having none.
        auto* child = engine::GameObject::Create("lifecycle", root->GetTransform());
        child->SetTag(SceneLoader::kLifecycleTag);
        child->AddComponent<Lifecycle>()->name = "Bare";
    });
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader's state is static and outlives each test. The journal is cleared last so that
        // it starts empty whatever the reset and the registration do.
        SceneLoader::ResetState();
        RegisterScenes();
        g_events.clear();
    }
    void TearDown() override {
        SceneLoader::ResetState();
        GameData::Reset();
    }
    void Finish(engine::Task<void>& task) {
        // The limit of 50 frames, one second of virtual time, turns a load that never ends into a
        // failed assertion instead of a hang.
        for (int i = 0; i < 50 && !task.IsCompleted(); ++i) player.Tick(0.02f);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
};

// The first load has nothing to leave, so it skips the loading scene. The second leaves A, passes
// through the loading scene and then enters B, after which neither A nor the loading scene
// remains.
TEST_F(SceneLoaderTest, FirstLoadDirectThenLeaveLoadingEnter) {
    auto first = SceneLoader::LoadScene("A");
    EXPECT_FALSE(first.IsCompleted());  // finishes on a later frame
    Finish(first);
    EXPECT_EQ(g_events, (std::vector<std::string>{"load A", "A.OnEnter"}));
    g_events.clear();
    auto second = SceneLoader::LoadScene("B");
    Finish(second);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.OnLeave", "load LoadingScene", "load B", "B.OnEnter"}));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(SceneLoader::kLoadingScene), nullptr);
}

// The scene counts as entered only when its build is done: the loader names the scene and its
// lifecycle hears OnEnter only after the build's frames.
TEST_F(SceneLoaderTest, BuildOverFramesEndsBeforeTheEntry) {
    // One pass loads Built directly and the other leaves A first, since the two take different
    // paths through the loader.
    for (const char* from : {"", "A"}) {
        SceneLoader::ResetState();
        if (*from) {
            auto first = SceneLoader::LoadScene(from);
            Finish(first);
        }
        g_events.clear();
        auto load = SceneLoader::LoadScene("Built");
        int frames = 0;
        for (; frames < 50 && !load.IsCompleted(); ++frames) {
            player.Tick(0.02f);
            if (!load.IsCompleted()) EXPECT_NE(SceneLoader::CurrentScene(), "Built") << from;
        }
        ASSERT_TRUE(load.IsCompleted());
        load.GetResult();
        // The scene that was left stays the current one during the whole build, so the pass from A
        // expects "Built.build 0 (current 'A')".
        const std::string shown = *from ? std::string(from) : "";
        std::vector<std::string> expected;
        if (*from) expected = {"A.OnLeave", "load LoadingScene"};
        for (const char* e : {"load Built", "Built.build 0", "Built.build 1", "Built.build 2"})
            expected.push_back(std::string(e) + (std::string(e).find("build ") != std::string::npos ? " (current '" + shown + "')" : ""));
        expected.push_back("Built.OnEnter");
        EXPECT_EQ(g_events, expected) << from;
        EXPECT_EQ(SceneLoader::CurrentScene(), "Built");
        EXPECT_EQ(engine::SceneManager::GetSceneByName(SceneLoader::kLoadingScene), nullptr);
        EXPECT_GE(frames, 4) << from;  // the scene's step and the build's three frames
    }
}

TEST_F(SceneLoaderTest, NoLifecycleIsAnErrorLineAndOverlappingLoadsQueue) {
    engine::LogCapture capture;
    auto bare = SceneLoader::LoadScene("Bare");
    Finish(bare);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Scene 'Bare' does not have a lifecycle component."));
    g_events.clear();
    // Both loads start before any frame runs. The second must wait until A has been entered and
    // then leave it, so A gets its full pair of calls. Leaving Bare adds no OnLeave, because its
    // lifecycle was not accepted.
    auto a = SceneLoader::LoadScene("A");
    auto b = SceneLoader::LoadScene("B");
    Finish(a);
    Finish(b);
    EXPECT_EQ(g_events, (std::vector<std::string>{"load LoadingScene", "load A", "A.OnEnter", "A.OnLeave",
                                                  "load LoadingScene", "load B", "B.OnEnter"}));
}

// The scene follows the land whose landType equals the current type, and Adventure is the
// fallback. With current 3 and lands 1 and 2 nothing matches, so Adventure is chosen; with a land
// of type 3 the result is Activity.
TEST_F(SceneLoaderTest, LandTypeToScene) {
    struct Case {
        int32_t current;
        std::vector<int32_t> lands;
        std::string scene;
    };
    const std::vector<Case> cases = {
        {2, {1, 2}, "CoreScene_Homeland"}, {3, {1, 2}, "CoreScene_Adventure"}, {0, {0}, "CoreScene_Adventure"},
        {1, {1}, "CoreScene_Adventure"},   {3, {3}, "CoreScene_Activity"},
    };
    for (const auto& c : cases) {
        GameData::Reset();
        auto& pool = *GameData::User().landPool;
        pool.currentLandType = c.current;
        // Ids count up from 1 apart from the types, so a lookup by id would fail the last case:
        // its only land has id 1 and type 3.
        int id = 1;
        for (int32_t type : c.lands) {
            auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
            meta->id = id;
            meta->landType = type;
            pool.metaMap.SetItem(id++, meta);
        }
        EXPECT_EQ(LandSceneSwitcher::CurrentLandSceneName(), c.scene) << c.current;
    }
    EXPECT_EQ(LandSceneSwitcher::SceneNameOf(4), "CoreScene_Adventure");
    EXPECT_EQ(MiniGameScenes::GetSceneName(2), "MiniGameScene_2");
    // This uses the pool left by the last case, whose current type is 3, so reordering the cases
    // changes the scene expected below.
    auto enter = LandSceneSwitcher::EnterLandScene();
    Finish(enter);
    EXPECT_EQ(SceneLoader::CurrentScene(), "CoreScene_Activity");
}

}  // namespace

namespace {

// A scene entry started while no world runs (code outside a Player) ends as the next Player
// starts: it never loads or enters its scene under that Player, and the loader is free again.
TEST(SceneLoaderOutsideAWorld, AnEntryStartedWithoutAPlayerEndsAsTheNextStarts) {
    SceneLoader::ResetState();
    RegisterScenes();
    g_events.clear();
    auto stray = LandSceneSwitcher::EnterScene("A");
    ASSERT_FALSE(stray.IsCompleted());
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        // Constructing the player is enough to cancel the stray entry; no frame has run yet.
        EXPECT_TRUE(stray.IsCanceled());
        for (int i = 0; i < 10; ++i) player.Tick(0.02f);
        EXPECT_TRUE(g_events.empty());
        auto entry = SceneLoader::LoadScene("B");
        for (int i = 0; i < 50 && !entry.IsCompleted(); ++i) player.Tick(0.02f);
        ASSERT_TRUE(entry.IsCompleted());
        entry.GetResult();
        // B loads directly, with no loading scene and no OnLeave, which shows that the cancelled
        // entry left neither a current scene nor a place in the loader's queue.
        EXPECT_EQ(g_events, (std::vector<std::string>{"load B", "B.OnEnter"}));
    }
    SceneLoader::ResetState();
    GameData::Reset();
}

}  // namespace
