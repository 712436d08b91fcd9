/*
 * Drives scene loading, template copying and the end of a Player through the static SceneManager
 * and Template registries. The fixture registers scene recipes, and a load runs the matching
 * recipe to build its objects. Recorder components write their lifecycle calls to the shared
 * Events() list, which the tests compare as one joined string and clear before a step they want to
 * see alone. Registrations last only as long as the Player, so the tests that end one make a new
 * Player on the same clock and register again what they need.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/base/Exceptions.h"
#include "engine/core/PlayerEnd.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

using namespace coretest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::SceneManager;
using engine::Template;
using engine::Transform;
using engine::Vector3;

namespace {

// Gives copies a plain value and a reference to check. OnCloned exchanges the reference for its
// counterpart in the new tree, so the target of a copy is a transform of that copy and not of its
// source.
class Counter : public engine::Clonable<Counter> {
public:
    int value = 0;
    Ref<Transform> target;  // points inside the tree; remapped on copy
    void OnCloned(const engine::CloneContext& ctx) override { target = ctx.Map(target); }
};

// Derives from Behaviour directly and not through Clonable, so copying an object that carries it
// has to throw NotSupportedException.
class NotCopyable : public engine::Behaviour {};

class SceneTest : public CoreTest {
protected:
    // The recipes ignore their Scene argument: objects they create without a parent become roots
    // of the scene being loaded. Both names are registered again for each test, since a test's
    // fixture is constructed anew.
    SceneTest() {
        SceneManager::RegisterScene("Town", [](engine::Scene&) {
            GameObject::Create("House")->AddComponent<Recorder>("House");
            GameObject::Create("Well");
        });
        SceneManager::RegisterScene("Forest", [](engine::Scene&) {
            GameObject::Create("Tree")->AddComponent<Recorder>("Tree");
        });
    }
    // Joins the root names in scene order with commas between them, so the Town recipe gives
    // "House,Well". An empty scene gives an empty string.
    static std::string RootNames(const engine::Scene& scene) {
        std::string s;
        for (GameObject* g : scene.GetRootGameObjects()) s += (s.empty() ? "" : ",") + g->Name();
        return s;
    }
};

TEST_F(SceneTest, SingleLoadReplacesAndSurvivorsStay) {
    auto& town = SceneManager::LoadScene("Town");
    EXPECT_EQ(&SceneManager::GetActiveScene(), &town);
    EXPECT_EQ(RootNames(town), "House,Well");
    // A Ref turns false once its object is destroyed, so it can be tested after the next load,
    // where a raw pointer could not.
    Ref<GameObject> house = town.GetRootGameObjects()[0];
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>("Keeper");
    auto* child = GameObject::Create("KeeperChild", keeper->GetTransform());
    engine::DontDestroyOnLoad(child->AddComponent<Counter>());  // marks the root
    Ref<GameObject> keeperRef = keeper;
    // Runs the pending Start calls of House and Keeper now, so they do not show up in the log
    // compared after the next load.
    Tick();
    Events().clear();

    auto& forest = SceneManager::LoadScene("Forest");
    EXPECT_FALSE(house);
    EXPECT_FALSE(town.IsLoaded());
    ASSERT_TRUE(keeperRef);
    EXPECT_TRUE(keeper->ActiveInHierarchy());
    EXPECT_EQ(keeper->GetScene(), &SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(RootNames(forest), "Tree");
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // The old scene's objects are disabled and destroyed before the new ones awake. Keeper logs
    // nothing here: surviving a load does not disable or enable it again.
    EXPECT_EQ(Joined(), "House.OnDisable House.OnDestroy Tree.Awake Tree.OnEnable");
    Events().clear();
    Tick();
    // Tree starts in its first tick, ahead of the updates. Keeper has no Start here because it
    // already ran in the tick before the load.
    EXPECT_EQ(Joined(), "Tree.Start Keeper.Update Tree.Update Keeper.LateUpdate Tree.LateUpdate |");
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("Town");
    auto& forest = SceneManager::LoadScene("Forest", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // An additive load leaves the active scene as it was, so Town stays active with Forest beside
    // it.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Town");
    EXPECT_EQ(SceneManager::GetSceneByName("Forest"), &forest);
    Ref<GameObject> tree = forest.GetRootGameObjects()[0];
    SceneManager::UnloadScene("Forest");
    EXPECT_FALSE(tree);
    EXPECT_EQ(SceneManager::GetSceneByName("Forest"), nullptr);
    // The two refusals differ in type: Forest is no longer loaded, so its name is a bad argument,
    // while Town is the last loaded scene and may not be unloaded.
    EXPECT_THROW(SceneManager::UnloadScene("Forest"), engine::ArgumentException);
    EXPECT_THROW(SceneManager::UnloadScene("Town"), engine::InvalidOperationException);
}

TEST_F(SceneTest, UnknownNamesThrowNamingThem) {
    SceneManager::LoadScene("Town");
    // Fails if the call returns normally, and otherwise looks for the name in the message. The
    // names are passed with their single quotes, so the message has to quote them too.
    auto expectNamed = [](auto&& call, const char* name) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << name;
        } catch (const engine::KeyNotFoundException& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    };
    expectNamed([] { SceneManager::LoadScene("Castle"); }, "'Castle'");
    expectNamed([] { Template::Get("Dragon"); }, "'Dragon'");
    expectNamed([] { engine::Instantiate("Unicorn"); }, "'Unicorn'");
    // A failed load leaves the loaded scene alone.
    EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), "House,Well");
}

TEST_F(SceneTest, TemplateCopiesAreNamedCloneAndIndependent) {
    // The recipe gets a root that already exists and fills it in. Pointing the counter at the
    // Shine child gives the tree an internal reference whose remapping can be observed.
    Template::Register("Coin", [](GameObject& root) {
        auto* shine = GameObject::Create("Shine", root.GetTransform());
        auto* counter = root.AddComponent<Counter>();
        counter->target = shine->GetTransform();
        root.AddComponent<Recorder>("Coin");
    });
    Template coin = Template::Get("Coin");
    GameObject* first = engine::Instantiate(coin);
    EXPECT_EQ(first->Name(), "Coin(Clone)");
    // One Awake and one OnEnable for the new object: building it from the recipe adds no other
    // lifecycle calls to the log.
    EXPECT_EQ(Joined(), "Coin.Awake Coin.OnEnable");
    auto* counter = first->GetComponent<Counter>();
    EXPECT_EQ(counter->target.Get(), first->GetTransform()->Find("Shine"));
    // Changes a value and a child's name in the first copy. The second copy, made from the
    // template, must still have value 0 and a child named Shine.
    counter->value = 7;
    first->GetTransform()->Find("Shine")->GetGameObject()->SetName("Changed");

    GameObject* second = engine::Instantiate(coin);
    EXPECT_EQ(second->GetComponent<Counter>()->value, 0);
    EXPECT_NE(second->GetTransform()->Find("Shine"), nullptr);

    // Copying an existing object: a separate tree, internal references remapped.
    GameObject* copy = engine::Instantiate(first);
    // The suffix is added to the source object's current name, so a copy of a copy carries it
    // twice.
    EXPECT_EQ(copy->Name(), "Coin(Clone)(Clone)");
    auto* copied = copy->GetComponent<Counter>();
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->target.Get(), copy->GetTransform()->Find("Changed"));
    copied->value = 9;
    EXPECT_EQ(counter->value, 7);
    // By component: the matching component of a copy of its object.
    Counter* viaComponent = engine::Instantiate(counter, second->GetTransform());
    EXPECT_NE(viaComponent, counter);
    EXPECT_EQ(viaComponent->value, 7);
    EXPECT_EQ(viaComponent->GetTransform()->Parent(), second->GetTransform());
    engine::DestroyImmediate(first);
    // Destroying the source leaves this reference alive, which shows that it points into the
    // copy's own tree.
    EXPECT_TRUE(copied->target);
}

TEST_F(SceneTest, TemplatePlacement) {
    Template::Register("Box", [](GameObject& root) { root.GetTransform()->SetLocalPosition({1, 0, 0}); });
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    Transform* p = parent->GetTransform();
    Template box = Template::Get("Box");

    // With no parent, the local position set by the recipe is also the world position.
    EXPECT_EQ(engine::Instantiate(box)->GetTransform()->Position(), Vector3(1, 0, 0));
    // Passing only a parent keeps the local position, so the world x is 10 + 1 = 11.
    GameObject* local = engine::Instantiate(box, p);
    EXPECT_EQ(local->GetTransform()->Parent(), p);
    EXPECT_EQ(local->GetTransform()->Position(), Vector3(11, 0, 0));
    // The extra true keeps the world position instead: x stays 1 although the parent stands at 10.
    EXPECT_EQ(engine::Instantiate(box, p, true)->GetTransform()->Position(), Vector3(1, 0, 0));
    // An explicit position is a world position, so under a parent at x = 10 the local x becomes 0
    // - 10 = -10.
    GameObject* placed = engine::Instantiate(box, Vector3(0, 5, 0), engine::Quaternion::identity, p);
    EXPECT_EQ(placed->GetTransform()->Position(), Vector3(0, 5, 0));
    EXPECT_EQ(placed->GetTransform()->LocalPosition(), Vector3(-10, 5, 0));
}

TEST_F(SceneTest, FailedCopiesLeaveNothingBehind) {
    auto* original = GameObject::Create("Thing");
    original->AddComponent<NotCopyable>();
    // Counted after Thing exists, so the same number must come back once both failed copies are
    // over.
    size_t roots = SceneManager::GetActiveScene().GetRootGameObjects().size();
    try {
        engine::Instantiate(original);
        // FAIL also leaves the test, so the recipe half below does not run if this copy succeeds.
        FAIL() << "copied a component without Clone";
    } catch (const engine::NotSupportedException& e) {
        EXPECT_NE(std::string(e.what()).find("NotCopyable"), std::string::npos) << e.what();
    }
    Template::Register("Broken", [](GameObject& root) {
        root.AddComponent<Recorder>("Broken");
        // Throws after the Recorder has been added, so a partly built object exists at that moment
        // and has to be removed without its Awake running.
        throw std::runtime_error("recipe failed");
    });
    EXPECT_THROW(engine::Instantiate("Broken"), std::runtime_error);
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), roots);
    EXPECT_EQ(Joined(), "");  // nothing half-built was awoken
}

TEST_F(SceneTest, SceneRecipesCanInstantiateTemplates) {
    Template::Register("Lamp", [](GameObject& root) { root.AddComponent<Recorder>("Lamp"); });
    SceneManager::RegisterScene("Street", [](engine::Scene&) {
        engine::Instantiate("Lamp");
        // Marks the end of the recipe in the same log, so the order of building and awaking
        // becomes visible.
        Events().push_back("built");
    });
    auto& street = SceneManager::LoadScene("Street");
    EXPECT_EQ(RootNames(street), "Lamp(Clone)");
    // Awake waits until the scene recipe has returned: "built" comes before Lamp.Awake although
    // the lamp was instantiated first.
    EXPECT_EQ(Joined(), "built Lamp.Awake Lamp.OnEnable");
}

TEST_F(SceneTest, AnEndedPlayerTakesItsTemplatesAndResolverWithItHeldOnesStillBuild) {
    std::vector<std::string> asked;
    Template::Register("Lamp", [](GameObject& root) { root.AddComponent<Recorder>("Lamp"); });
    // Records each name it is asked for and resolves none. Looking up "Absent" reaches it, while
    // "Lamp" is registered and does not, so the list ends up with a single entry.
    Template::SetResolver([&](std::string_view name) {
        asked.emplace_back(name);
        return false;
    });
    EXPECT_FALSE(Template::IsRegistered("Absent"));
    const Template held = Template::Get("Lamp");

    // The reset ends the old Player before the next one is constructed. With the assignment alone,
    // the new Player would be built while the old one was still alive.
    player.reset();
    player = std::make_unique<engine::Player>(clock);
    EXPECT_FALSE(Template::IsRegistered("Lamp"));
    EXPECT_FALSE(Template::IsRegistered("Absent"));
    EXPECT_EQ(asked, std::vector<std::string>{"Absent"});  // the old resolver is not asked again
    // The held Template value still builds its object, although its name has gone from the
    // registry.
    EXPECT_EQ(engine::Instantiate(held)->Name(), "Lamp(Clone)");
    Template::Register("Lamp", [](GameObject&) {});
    EXPECT_TRUE(Template::IsRegistered("Lamp"));
}

}  // namespace

namespace {

// Global because the hook is a plain function with no captured state to count in.
int g_endRuns = 0;
void CountEnd() { ++g_endRuns; }

TEST_F(SceneTest, AnEndedPlayerTakesItsSceneRecipesAndRunsEachEndHookOnce) {
    engine::AddPlayerEndHook(&CountEnd);
    engine::AddPlayerEndHook(&CountEnd);  // added twice: still one run per Player
    SceneManager::LoadScene("Town");
    // The counter is never reset, so the test compares against its value just before the Player
    // ends and not against zero.
    const int before = g_endRuns;

    player.reset();
    EXPECT_EQ(g_endRuns, before + 1);
    player = std::make_unique<engine::Player>(clock);
    EXPECT_FALSE(SceneManager::IsRegistered("Town"));
    EXPECT_FALSE(SceneManager::IsRegistered("Forest"));
    EXPECT_THROW(SceneManager::LoadScene("Town"), engine::KeyNotFoundException);
    // The recipes registered by the fixture went with the old Player. The name is free again and
    // now builds different content.
    SceneManager::RegisterScene("Town", [](engine::Scene&) { GameObject::Create("Inn"); });
    EXPECT_EQ(SceneManager::LoadScene("Town").GetRootGameObjects().at(0)->Name(), "Inn");
}

}  // namespace
