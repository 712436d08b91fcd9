/*
 * Builds small object trees and checks the object model on them: handles, names and layers, active
 * state, child order, component lookups, placement and copies. Create and AddComponent return
 * plain pointers, while a Ref notices that its target has been destroyed. Destroy waits for the
 * end of a frame, so the first test runs one Tick to see it happen; DestroyImmediate acts during
 * the call, and the other tests need no frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "CoreTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

using namespace coretest;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// Has no tie to the engine's classes, so handles and lookups by interface can't rely on the type
// being a Component.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public engine::Behaviour, public IGreeter {
public:
    std::string Greet() const override { return "hi from " + Name(); }
};

// A component that is not a behaviour, as a contrast to Greeter in the lookups and the kind
// checks.
class Plain : public engine::Component {};

class ObjectTest : public CoreTest {};

TEST_F(ObjectTest, RefsReadEmptyOnceDestroyed) {
    auto* go = GameObject::Create("A");
    auto* greeter = go->AddComponent<Greeter>();
    Ref<GameObject> goRef = go;
    Ref<Greeter> compRef = greeter;
    // As a second base, IGreeter usually sits at a different address from the Greeter object, yet
    // this handle must empty together with the others.
    Ref<IGreeter> ifaceRef = static_cast<IGreeter*>(greeter);
    Ref<engine::Component> baseRef = compRef;
    ASSERT_TRUE(goRef && compRef && ifaceRef && baseRef);
    EXPECT_EQ(ifaceRef->Greet(), "hi from A");

    engine::Destroy(go);
    // Deferred: still there until the end of the frame.
    EXPECT_TRUE(goRef);
    EXPECT_NE(compRef, nullptr);
    Tick();
    EXPECT_FALSE(goRef);
    EXPECT_EQ(goRef, nullptr);
    EXPECT_EQ(compRef, nullptr);
    EXPECT_EQ(ifaceRef, nullptr);
    EXPECT_EQ(baseRef.Get(), nullptr);
    // An empty handle throws on access instead of following a dangling pointer.
    EXPECT_THROW(compRef->Greet(), engine::NullReferenceException);
    // A copy of an empty handle is empty; two empty handles compare equal.
    Ref<Greeter> copy = compRef;
    EXPECT_EQ(copy, compRef);
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST_F(ObjectTest, DestroyImmediateAndComponentHandles) {
    auto* go = GameObject::Create("A");
    Ref<Greeter> greeter = go->AddComponent<Greeter>();
    Ref<GameObject> goRef = go;
    engine::DestroyImmediate(greeter);
    EXPECT_EQ(greeter, nullptr);
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Greeter>(), nullptr);
    EXPECT_EQ(go->ComponentCount(), 1u);  // the Transform

    // The Transform can't be destroyed alone.
    engine::LogCapture capture;
    // Refused with a logged error, not an exception; the object and its Transform both stay.
    engine::DestroyImmediate(go->GetTransform());
    EXPECT_TRUE(goRef);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Transform"));

    Ref<Transform> t = go->GetTransform();
    // The Transform that couldn't be destroyed alone goes along with its object.
    engine::DestroyImmediate(go);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(t);
}

TEST_F(ObjectTest, InstanceIdsAreNonZeroAndUnique) {
    std::set<int32_t> ids;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create();
        auto* c = go->AddComponent<Plain>();
        EXPECT_NE(go->GetInstanceID(), 0);
        // insert().second is false for a repeated id. Objects, components and Transforms share one
        // set, so an id may not recur across kinds either.
        EXPECT_TRUE(ids.insert(go->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(c->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(go->GetTransform()->GetInstanceID()).second);
    }
}

TEST_F(ObjectTest, NameTagAndLayerByName) {
    auto* go = GameObject::Create();
    EXPECT_EQ(go->Name(), "New Game Object");
    EXPECT_EQ(go->Tag(), "Untagged");
    go->SetTag("Player");
    // Asked through the Transform, which answers with its object's tag.
    EXPECT_TRUE(go->GetTransform()->CompareTag("Player"));
    go->SetLayer("UI");
    EXPECT_EQ(go->Layer(), 5);
    engine::LayerMask::SetLayerName(9, "Buildings");
    go->SetLayer("Buildings");
    EXPECT_EQ(go->Layer(), 9);
    EXPECT_EQ(engine::LayerMask::LayerToName(9), "Buildings");
    // Bits 0 and 9 give 1 + 512 = 513. The unknown "Nope" is left out of the mask, whereas
    // SetLayer throws for an unknown name.
    EXPECT_EQ(engine::LayerMask::GetMask({"Default", "Buildings", "Nope"}), (1 << 0) | (1 << 9));
    try {
        go->SetLayer("Clouds");
        FAIL() << "unknown layer accepted";
    } catch (const engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("Clouds"), std::string::npos);
    }
    EXPECT_THROW(go->SetLayer(32), engine::ArgumentOutOfRangeException);
    // Layer names are shared by the whole process, so they are reset to keep "Buildings" out of
    // other tests.
    engine::LayerMask::ResetNames();
    EXPECT_EQ(engine::LayerMask::NameToLayer("Buildings"), -1);
}

TEST_F(ObjectTest, ActiveSelfAndInHierarchy) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->GetTransform());
    auto* c = GameObject::Create("C", b->GetTransform());
    // Only A's own flag changes. B still reports itself active, while C reads inactive because of
    // its grandparent.
    a->SetActive(false);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    // The blocker is now B: A is active again but C stays off.
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    // Reparenting out of the inactive branch activates.
    c->GetTransform()->SetParent(a->GetTransform());
    // C's own flag was never cleared, so an active parent is all it needs.
    EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST_F(ObjectTest, SiblingOrderAndFind) {
    auto* root = GameObject::Create("Root");
    Transform* r = root->GetTransform();
    for (const char* n : {"A", "B", "C"}) GameObject::Create(n, r);
    // Reads the children afresh on each call, so the string shows the order at that moment.
    auto names = [r] {
        std::string s;
        for (int i = 0; i < r->ChildCount(); ++i) s += r->GetChild(i)->Name();
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    r->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    r->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(names(), "ABC");
    // The index is the position after the child is taken out: ABC without A is BC, and A put back
    // at 1 gives BAC.
    r->GetChild(0)->SetSiblingIndex(1);
    EXPECT_EQ(names(), "BAC");
    EXPECT_EQ(r->Find("C")->GetSiblingIndex(), 2);
    r->GetChild(0)->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(names(), "ACB");
    // With three children, 3 is the first bad index. Reading past the end throws, whereas moving
    // past the end is clamped.
    EXPECT_THROW(r->GetChild(3), engine::ArgumentOutOfRangeException);

    // The inner Create runs first, which makes the chain A, Mid, Deep.
    GameObject::Create("Deep", GameObject::Create("Mid", r->Find("A"))->GetTransform());
    EXPECT_EQ(r->Find("A/Mid/Deep")->Name(), "Deep");
    EXPECT_EQ(r->Find("A/Mid/Nope"), nullptr);
    // An empty path segment matches nothing, so "//" is not treated as a single slash.
    EXPECT_EQ(r->Find("A//Deep"), nullptr);
    EXPECT_EQ(r->Find(""), nullptr);
    EXPECT_EQ(r->Find("A/Mid/Deep")->Root(), r);

    // Roots keep an order in their scene too.
    auto* second = GameObject::Create("Second");
    // Root was created earlier, so Second comes to the front only because of this move.
    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().front(), second);

    // Mid is a descendant of r, so this would close a loop in the tree.
    EXPECT_THROW(r->SetParent(r->Find("A/Mid")), engine::InvalidOperationException);
}

TEST_F(ObjectTest, ComponentLookups) {
    auto* root = GameObject::Create("Root");
    auto* g0 = root->AddComponent<Greeter>();
    auto* a = GameObject::Create("A", root->GetTransform());
    auto* g1 = a->AddComponent<Greeter>();
    auto* a1 = GameObject::Create("A1", a->GetTransform());
    auto* g2 = a1->AddComponent<Greeter>();
    auto* b = GameObject::Create("B", root->GetTransform());
    auto* g3 = b->AddComponent<Greeter>();
    // Hides g3 from searches that don't pass true to include inactive objects.
    b->SetActive(false);

    EXPECT_EQ(root->GetComponent<Greeter>(), g0);
    EXPECT_EQ(root->GetComponent<IGreeter>(), g0);
    EXPECT_EQ(a->GetComponentInChildren<Greeter>(), g1);
    EXPECT_EQ(root->GetComponentsInChildren<Greeter>(), (std::vector<Greeter*>{g0, g1, g2}));
    // The order is depth first: g2, two levels down under A, comes before g3 on B. Going level by
    // level would give g0, g1, g3, g2.
    EXPECT_EQ(root->GetComponentsInChildren<IGreeter>(true),
              (std::vector<IGreeter*>{g0, g1, g2, g3}));
    EXPECT_EQ(b->GetComponentInChildren<Greeter>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Greeter>(true), g3);
    EXPECT_EQ(a1->GetComponentInParent<Plain>(), nullptr);
    root->AddComponent<Plain>();
    // The search climbs from A1 through A, which has no Plain yet, up to Root.
    EXPECT_EQ(a1->GetComponentInParent<Plain>(), root->GetComponent<Plain>());
    // The search begins at the component's own object, not at its parent.
    EXPECT_EQ(g2->GetComponentInParent<Greeter>(), g2);
    EXPECT_EQ(a1->GetComponent<Transform>(), a1->GetTransform());

    auto* p = a->GetOrAddComponent<Plain>();
    // The second call finds the component the first one added, so the count below stays at three.
    EXPECT_EQ(a->GetOrAddComponent<Plain>(), p);
    EXPECT_EQ(a->GetComponents<engine::Component>().size(), 3u);  // Transform, Greeter, Plain
}

TEST_F(ObjectTest, WorldPlacementComposesParents) {
    auto* parent = GameObject::Create("P");
    Transform* p = parent->GetTransform();
    p->SetLocalPosition({1, 0, 0});
    p->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("C", p);
    Transform* c = child->GetTransform();
    c->SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0, 0) doubles to (2, 0, 0), the 90 degree turn about Y
    // makes it (0, 0, -2), and the parent's position brings it to (1, 0, -2).
    EXPECT_EQ(c->Position(), Vector3(1, 0, -2));
    EXPECT_EQ(c->LossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(c->Forward(), Vector3(1, 0, 0));

    // Setting a world position solves for the local one: (3, 4, 5) less (1, 0, 0) is (2, 4, 5),
    // turned back it is (-5, 4, 2), and halved it is (-2.5, 2, 1).
    c->SetPosition({3, 4, 5});
    EXPECT_EQ(c->Position(), Vector3(3, 4, 5));
    EXPECT_EQ(p->InverseTransformPoint(c->Position()), c->LocalPosition());

    // Keeping world placement across a reparent, and keeping local placement.
    auto* other = GameObject::Create("O");
    other->GetTransform()->SetLocalPosition({10, 0, 0});
    // With true the world position is held and the local one recomputed: 3 - 10 = -7 in x. With
    // false, further down, the local numbers stay and the world position is what changes.
    c->SetParent(other->GetTransform(), true);
    EXPECT_EQ(c->Position(), Vector3(3, 4, 5));
    EXPECT_EQ(c->LocalPosition(), Vector3(-7, 4, 5));
    c->SetParent(p, false);
    EXPECT_EQ(c->LocalPosition(), Vector3(-7, 4, 5));
    // Without a parent the object becomes a root and must still belong to the active scene.
    c->SetParent(nullptr);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(child->GetScene(), &engine::SceneManager::GetActiveScene());
}

// The engine's loops pick behaviours out of an object's components without a dynamic_cast; every
// kind of component, original or copied by Instantiate, must read as what its type says.
class CopiedBehaviour : public engine::Clonable<CopiedBehaviour> {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};
// Naming engine::Component as the base makes this a plain part, whereas CopiedBehaviour takes the
// default base and is a behaviour.
class CopiedPart : public engine::Clonable<CopiedPart, engine::Component> {};

TEST_F(ObjectTest, BehavioursAreToldApartFromOtherComponentsInCopiesToo) {
    // dynamic_cast gives the reference answer that AsBehaviour must match for each component. At
    // least three are required, the Transform and two added ones, so the loop can't pass on a
    // nearly empty object. A failed ASSERT leaves this lambda only, not the test.
    auto expectKinds = [](const GameObject* g) {
        ASSERT_GT(g->ComponentCount(), 2u);
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            const engine::Component* c = g->GetComponentAt(i);
            EXPECT_EQ(c->AsBehaviour(), dynamic_cast<const engine::Behaviour*>(c)) << c->TypeName();
        }
    };
    auto* mixed = GameObject::Create("Mixed");
    mixed->AddComponent<Greeter>();
    mixed->AddComponent<Plain>();
    expectKinds(mixed);
    EXPECT_EQ(mixed->GetTransform()->AsBehaviour(), nullptr);
    EXPECT_NE(mixed->GetComponent<Greeter>()->AsBehaviour(), nullptr);

    auto* original = GameObject::Create("Original");
    original->SetActive(false);  // no OnEnable yet, on the original or its copy
    original->AddComponent<CopiedPart>();
    original->AddComponent<CopiedBehaviour>();
    expectKinds(original);
    // The copy is inactive like its source, so its behaviour has had no OnEnable when the count is
    // read.
    GameObject* copy = engine::Instantiate(original);
    expectKinds(copy);
    auto* copied = copy->GetComponent<CopiedBehaviour>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->enables, 0);
    copy->SetActive(true);  // the copy's behaviour is enabled by the hierarchy like any other
    EXPECT_EQ(copied->enables, 1);
    EXPECT_TRUE(copied->IsActiveAndEnabled());
}

}  // namespace
