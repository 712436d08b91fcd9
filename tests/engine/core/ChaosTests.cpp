// Random structural changes made from inside lifecycle calls, over many frames: the world must
// stay consistent (no call on a destroyed behaviour, at most one Update per frame each, handles
// empty once destroyed). Run under the sanitizers this also catches use-after-free.
#include <gtest/gtest.h>

#include <unordered_map>

#include "CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

using namespace coretest;
using engine::GameObject;
using engine::Random;
using engine::Ref;

namespace {

// Shared by the lifecycle calls and the test body. Objects may die while their handles are still
// in here, so whatever Pick returns can be empty and has to be tested before use.
std::vector<Ref<GameObject>>& Pool() {
    static std::vector<Ref<GameObject>> pool;
    return pool;
}

Ref<GameObject> Pick() {
    auto& pool = Pool();
    if (pool.empty()) return {};
    return pool[size_t(Random::Range(0, int(pool.size())))];
}

class Chaotic : public engine::Clonable<Chaotic> {
public:
    int64_t lastUpdateFrame = -1;
    int updatesThisFrame = 0;
    // Static, so that it adds up over all instances and outlives them; the test sets it to zero
    // for each seed.
    static inline int violations = 0;

    void Awake() override { Act(); }
    void OnEnable() override { Act(); }
    void Start() override { Act(); }
    void Update() override {
        if (!IsAlive() || !IsActiveAndEnabled()) ++violations;
        // Two updates within one frame would see the same frame count.
        if (lastUpdateFrame == engine::Time::FrameCount()) ++violations;
        lastUpdateFrame = engine::Time::FrameCount();
        Act();
    }
    void LateUpdate() override { Act(); }
    void OnDisable() override { Act(); }
    // Makes no changes of its own; it checks that the behaviour still counts as alive during its
    // last call.
    void OnDestroy() override {
        if (!IsAlive()) ++violations;
    }

    static void Act() {
        // About three calls in ten go on, which limits how far one change can set off others.
        if (Random::Value() > 0.3f) return;
        Ref<GameObject> a = Pick(), b = Pick();
        int op = Random::Range(0, 12);
        // Rolls 0 to 3 all create an object and 4 to 11 map to cases 1 to 8, so creation gets four
        // chances in twelve to make up for the destroying cases.
        switch (op < 4 ? 0 : op - 3) {
            case 0: {
                auto* go = GameObject::Create("n", a ? a->GetTransform() : nullptr);
                if (Random::Value() < 0.8f) go->AddComponent<Chaotic>();
                Pool().push_back(go);
                break;
            }
            case 1:
                if (a) engine::Destroy(a);
                break;
            case 2:
                // The pick may be the very object whose lifecycle call is running, or a parent of
                // it.
                if (a) engine::DestroyImmediate(a);
                break;
            case 3:
                if (a) a->SetActive(!a->ActiveSelf());
                break;
            case 4:
                // Without the IsChildOf test an object could be put under its own descendant,
                // making a cycle.
                if (a && b && !b->GetTransform()->IsChildOf(a->GetTransform()))
                    a->GetTransform()->SetParent(b->GetTransform(), Random::Value() < 0.5f);
                break;
            case 5:
                if (a)
                    if (auto* c = a->GetComponent<Chaotic>()) c->SetEnabled(!c->Enabled());
                break;
            case 6:
                if (a) Pool().push_back(engine::Instantiate(a.Get()));
                break;
            case 7:
                if (a) a->GetTransform()->SetSiblingIndex(Random::Range(0, 4));
                break;
            case 8:
                if (a)
                    if (auto* c = a->GetComponent<Chaotic>()) engine::DestroyImmediate(c);
                break;
        }
    }
};

class ChaosTest : public CoreTest {};

TEST_F(ChaosTest, WorldStaysConsistent) {
    for (int seed : {1234, 99, 7}) {
        SCOPED_TRACE(seed);
        // The old player must be gone before the next is built; assigning alone would construct
        // the new one first.
        player.reset();
        player = std::make_unique<engine::Player>(clock);
        Chaotic::violations = 0;
        Pool().clear();
        // A fixed seed repeats the same choices, so a failure can be traced by its seed.
        Random::InitState(seed);
        engine::SceneManager::RegisterScene("Chaos", [](engine::Scene&) {
            for (int i = 0; i < 20; ++i) {
                auto* go = GameObject::Create("root");
                go->AddComponent<Chaotic>();
                Pool().push_back(go);
            }
        });
        engine::SceneManager::LoadScene("Chaos");
        for (int frame = 0; frame < 300; ++frame) {
            player->Tick(0.02f);
            // Empty handles go first, so the cap of 200 counts live objects.
            std::erase_if(Pool(), [](const Ref<GameObject>& r) { return !r; });
            if (Pool().size() > 200) Pool().resize(200);
            // If everything was destroyed, no lifecycle call would be left to create more, so one
            // new object restarts the activity.
            if (Pool().empty()) {
                auto* go = GameObject::Create("seed");
                go->AddComponent<Chaotic>();
                Pool().push_back(go);
            }
            // Loads the scene again halfway, while the pool still holds handles to objects from
            // before.
            if (frame == 150) engine::SceneManager::LoadScene("Chaos");
        }
        EXPECT_EQ(Chaotic::violations, 0);
        // Every handle left is consistent with the scenes.
        for (auto& r : Pool()) {
            // Empty handles were removed after the last tick and nothing has run since, so each
            // one left must still be set.
            ASSERT_TRUE(r);
            EXPECT_NE(r->GetScene(), nullptr);
        }
        // The pool is static and would otherwise carry its handles past the end of the test.
        Pool().clear();
    }
}

}  // namespace
