/*
 * Carries game objects from creation through activation and behaviour callbacks to destruction.
 * The public calls are thin: they check their input and hand over to the one Runtime, which owns
 * the objects and keeps lists of raw behaviour pointers per phase. Activation, enabling and
 * destruction change flags and then call Sync, which compares the wanted state with the current
 * one and runs the callbacks in between. Callbacks can re-enter this code, so loops go by index,
 * and removal leaves null holes in lists that may be being walked. Destroyed objects and
 * components are first marked dead and parked, and FreeDead releases their memory later.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Exceptions.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Relaxed order is enough because no other data is published through the counter. Counter 0 gives
// id 1, 2147483646 gives 2147483647, and 2147483647 gives 1 again, so 0 and negative ids don't
// occur.
std::atomic<uint32_t> g_nextId{0};

// 1..INT32_MAX, wrapping; a wrap takes 2^31 objects, long after the first ones are gone.
int32_t NextId() { return int32_t(g_nextId.fetch_add(1, std::memory_order_relaxed) % uint32_t(INT32_MAX)) + 1; }

// Logs what f throws and returns normally, so the caller's remaining bookkeeping still runs.
// Callers set their "already done" flags before the call, so a callback that throws is not
// repeated.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

// Falls back to the raw name when demangling fails. The buffer comes from malloc, hence std::free,
// which accepts null.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : mangled;
    std::free(out);
    return name;
}

}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : id_(NextId()), block_(new detail::RefBlock) {}
// Delegates to the default constructor so the copy gets its own id and RefBlock. With a shared
// block, both destructors would release it.
Object::Object(const Object&) : Object() {}
Object::~Object() {
    MarkDestroyed();
    block_->Release();
}

// ---------------------------------------------------------------- Component

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

// Name and Tag return references, so the fallback for a component without an object has to outlive
// the call.
static const std::string kEmpty;
const std::string& Component::Name() const { return gameObject_ ? gameObject_->Name() : kEmpty; }
const std::string& Component::Tag() const { return gameObject_ ? gameObject_->Tag() : kEmpty; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

std::unique_ptr<Component> Component::Clone() const {
    throw NotSupportedException("Component '" + TypeName() +
                                "' can't be copied: derive it from engine::Clonable to instantiate objects that carry it");
}

// typeid on a polymorphic object gives the dynamic type, so the base class can name the derived
// one.
std::string Component::TypeName() const { return Demangle(typeid(*this).name()); }

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() { Runtime::Get().Unregister(this); }

// Before the component is attached, just the flag is stored; Attach runs Sync later and picks it
// up.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!GetGameObject()) return;
    Runtime::Scope scope;
    Runtime::Get().Sync(this);
}

// These three run when a subclass doesn't override the call, and remove the behaviour from that
// list after one empty call. An override must not call the base version, or it would drop itself
// from its own phase.
void Behaviour::FixedUpdate() { Runtime::Get().DropUnusedPhase(this, Runtime::kFixedUpdate); }
void Behaviour::Update() { Runtime::Get().DropUnusedPhase(this, Runtime::kUpdate); }
void Behaviour::LateUpdate() { Runtime::Get().DropUnusedPhase(this, Runtime::kLateUpdate); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Get().NewObject(std::move(name), parent ? parent->GetGameObject() : nullptr, false);
}

void GameObject::SetLayer(int32_t layer) {
    if (layer < 0 || layer >= LayerMask::kLayerCount)
        throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0..31");
    layer_ = layer;
}

// Both overloads throw before writing layer_, so a failed call leaves the old layer in place.
void GameObject::SetLayer(std::string_view layerName) {
    int32_t layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) throw ArgumentException("Layer '" + std::string(layerName) + "' is not defined");
    layer_ = layer;
}

// Under an inactive parent this just records the wish: ComputeActive gives false either way, and
// the flag takes effect when the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime::Scope scope;
    Runtime::Get().RefreshHierarchy(this);
}

// scene_ is kept on roots, so a child has to climb first. The result is null for a staged tree,
// whose root has no scene yet.
Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// Skips the null slots left by components destroyed while a loop over this object is running.
size_t GameObject::ComponentCount() const {
    size_t n = 0;
    for (auto& c : components_) n += c != nullptr;
    return n;
}

// `left` counts down on occupied slots only, because && stops at a null one. With slots [T, null,
// A] and index 1, T lowers it to 0, the hole is passed over and A is returned.
Component* GameObject::GetComponentAt(size_t index) const {
    size_t left = index;
    for (auto& c : components_)
        if (c && left-- == 0) return c.get();
    throw ArgumentOutOfRangeException("Component index " + std::to_string(index) + " is out of range");
}

// Awake and OnEnable can run in here, before AddComponent returns, if the object is active.
// gameObject_ must be set before Sync, which dereferences it. The destroying_ test also turns away
// components added from OnDisable or OnDestroy of a dying object.
void GameObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive() || destroying_)
        throw InvalidOperationException("Can't add a component to the destroyed object '" + name_ + "'");
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* b = raw->AsBehaviour()) {
        Runtime::Scope scope;
        Runtime::Get().Sync(b);
    }
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* object) {
    // Null and already destroyed objects are ignored, so a repeated Destroy does nothing.
    if (!object || !object->IsAlive()) return;
    Runtime::Get().QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    Runtime& r = Runtime::Get();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        r.DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        r.DestroyComponent(c);
    }
}

void DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
    // A component that isn't on an object yet has nothing to move.
    if (!go) return;
    while (go->GetTransform()->Parent()) go = go->GetTransform()->Parent()->GetGameObject();
    Runtime& r = Runtime::Get();
    Scene* target = &SceneManager::DontDestroyOnLoadScene();
    if (go->GetScene() == target) return;
    Runtime::Scope scope;
    // Detach has to come first: AttachRoot overwrites scene_, and the old scene's root list would
    // keep the object. The refresh comes last because activity depends on the new scene, for
    // example when the old one was still loading.
    r.Detach(go);
    r.AttachRoot(go, target);
    r.RefreshHierarchy(go);
}

// ---------------------------------------------------------------- Runtime: objects

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() {
    auto untitled = std::make_unique<Scene>();
    untitled->name_ = "Untitled";
    active = untitled.get();
    scenes.push_back(std::move(untitled));
    for (auto& p : phases) p.reserve(256);
    pendingStart.reserve(64);
}

Runtime::~Runtime() {
    // Objects still alive at exit go first, while the lists their destructors touch exist.
    shuttingDown = true;
    // With shuttingDown set, Unregister returns at once, so dying behaviours leave the phase lists
    // alone. OnDisable and OnDestroy are not called on this path.
    deadComponents.clear();
    deadObjects.clear();
    objects.clear();
}

// A scene under construction takes precedence over the active one. If there is neither, as in
// Reset, a new "Untitled" scene is made, so the result is not null.
Scene* Runtime::CreationScene() {
    if (building) return building;
    if (!active) {
        auto untitled = std::make_unique<Scene>();
        untitled->name_ = "Untitled";
        active = untitled.get();
        scenes.push_back(std::move(untitled));
    }
    return active;
}

GameObject* Runtime::NewObject(std::string name, GameObject* parent, bool staged) {
    if (parent && (!parent->IsAlive()))
        throw InvalidOperationException("Can't create '" + name + "' under a destroyed parent");
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* go = owned.get();
    // The object's position in `objects`, which lets DestroyTree remove it without a search. It
    // must be updated whenever the object moves in that list.
    go->registryIndex_ = objects.size();
    objects.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = go;
    go->transform_ = transform.get();
    go->components_.reserve(4);  // room for the few components most objects get, in one allocation
    go->components_.push_back(std::move(transform));
    go->staged_ = staged;
    // A staged object without a parent gets neither parent nor scene, which keeps it out of the
    // world until it is placed.
    if (parent) {
        go->parent_ = parent;
        AddChild(parent, go);
    } else if (!staged) {
        AttachRoot(go, CreationScene());
    }
    // Comes last because ComputeActive reads staged_, parent_ and scene_.
    go->activeInHierarchy_ = ComputeActive(go);
    return go;
}

void Runtime::AttachRoot(GameObject* go, Scene* scene) {
    go->parent_ = nullptr;
    go->scene_ = scene;
    scene->roots_.push_back(go);
}

// Erasing keeps the order of the siblings. The child branch doesn't check the result of find, so
// parent_ and the parent's children_ must agree. Activity is not recomputed here; a caller that
// keeps the object alive has to refresh it.
void Runtime::Detach(GameObject* go) {
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), go));
        go->parent_ = nullptr;
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) roots.erase(it);
    }
    go->scene_ = nullptr;
}

// Looking one level up is enough, since the parent's stored flag already covers its own ancestors.
// This is why parents must be refreshed before their children.
bool Runtime::ComputeActive(const GameObject* go) {
    if (!go->activeSelf_ || go->staged_) return false;
    if (go->parent_) return go->parent_->activeInHierarchy_;
    return go->scene_ && !go->scene_->loading_;
}

void Runtime::RefreshHierarchy(GameObject* go) {
    bool now = ComputeActive(go);
    // Descendants depend on this object through this one flag, so if it is unchanged the subtree
    // needs no visit.
    if (now == go->activeInHierarchy_ || !go->IsAlive()) return;
    go->activeInHierarchy_ = now;
    // While this is above zero, DestroyComponent nulls slots instead of erasing them, so indices
    // hold still. The size is read again on each turn, so components added by a callback are
    // visited too. The outermost loop squeezes out the holes.
    go->iterating_++;
    for (size_t i = 0; i < go->components_.size(); ++i)
        if (Component* c = go->components_[i].get())
            if (auto* b = c->AsBehaviour()) Sync(b);
    if (--go->iterating_ == 0 && go->holes_) {
        std::erase(go->components_, nullptr);
        go->holes_ = false;
    }
    // Children are copied to the shared scratch stack because callbacks may change children_.
    // Nested calls push above `end` and cut back to their own base. Access is by index, since
    // growth can move the buffer.
    size_t base = scratch.size();
    scratch.insert(scratch.end(), go->children_.begin(), go->children_.end());
    size_t end = scratch.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* child = scratch[i];
        if (child->IsAlive()) RefreshHierarchy(child);
    }
    scratch.resize(base);
}

// Brings a behaviour in line with its flags and does nothing if it already is, so it can be called
// after every change.
void Runtime::Sync(Behaviour* b) {
    GameObject* go = b->gameObject_;
    if (!b->awoken_ && go->activeInHierarchy_ && !b->destroying_) {
        // Set before the call so that a nested Sync, say from SetEnabled inside Awake, can't run
        // Awake twice. Awake doesn't depend on enabled_.
        b->awoken_ = true;
        Guarded([b] { b->Awake(); });
    }
    // Worked out after Awake, which may have changed the flags. If Awake calls SetEnabled(false),
    // `want` is false here and OnEnable is skipped.
    bool want = b->awoken_ && b->enabled_ && go->activeInHierarchy_ && !b->destroying_;
    if (want == b->live_) return;
    b->live_ = want;
    if (want) {
        // A started behaviour rejoins its phases directly; a new one waits in pendingStart for
        // RunStarts. The startSlot_ test prevents a second entry.
        if (b->started_) {
            AddToPhases(b);
        } else if (b->startSlot_ < 0) {
            b->startSlot_ = int32_t(pendingStart.size());
            pendingStart.push_back(b);
        }
        Guarded([b] { b->OnEnable(); });
    } else {
        Unregister(b);
        Guarded([b] { b->OnDisable(); });
    }
}

// Nulls entries rather than erasing them, because RunPhase or RunStarts may be walking the lists.
// Slots go back to -1, so a repeated call, such as the one from the destructor, has no effect.
void Runtime::Unregister(Behaviour* b) {
    if (shuttingDown) return;
    for (int p = 0; p < kPhaseCount; ++p) RemoveFromPhase(b, p);
    if (b->startSlot_ >= 0) {
        pendingStart[size_t(b->startSlot_)] = nullptr;
        b->startSlot_ = -1;
    }
}

void Runtime::DestroyComponent(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Can't destroy the Transform of '" + c->Name() + "'; destroy the object instead");
        return;
    }
    Scope scope;
    if (auto* b = c->AsBehaviour()) {
        if (b->destroying_) return;
        // Makes `want` false in Sync, so a live behaviour gets OnDisable before OnDestroy, and
        // stops a callback from destroying the same component again.
        b->destroying_ = true;
        Sync(b);
        if (b->awoken_ && !b->destroyNotified_) {
            b->destroyNotified_ = true;
            Guarded([b] { b->OnDestroy(); });
        }
    }
    // The callbacks above may have destroyed the whole object, and this component with it.
    if (!c->IsAlive()) return;
    MarkDead(c);
    GameObject* go = c->gameObject_;
    if (!go) return;
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == go->components_.end()) return;
    // Ownership moves to deadComponents, so the memory outlasts callbacks still running on the
    // component. The slot is left null, to be erased now or kept as a hole.
    deadComponents.push_back(std::move(*it));
    if (go->iterating_ > 0)
        go->holes_ = true;
    else
        go->components_.erase(it);
}

void Runtime::DestroyTree(GameObject* root) {
    if (!root->IsAlive() || root->destroying_) return;
    Scope scope;
    // The tree, then its objects not yet destroying, are gathered on the scratch stack above
    // `base`: a callback that destroys more stacks its own part above this one, and once the
    // stack has grown a destroy allocates nothing. Indices only: the stack may move.
    const size_t base = scratch.size();
    // Parents are pushed before their children, so callbacks later run from the root downwards.
    auto collect = [this](auto&& self, GameObject* g) -> void {
        scratch.push_back(g);
        for (GameObject* c : g->children_) self(self, c);
    };
    // Callbacks may add objects under the dying tree; repeat until a pass finds nothing new.
    size_t treeEnd = base;
    // For a root with two children and base 0, the tree takes slots 0 to 2 and the fresh objects 3
    // to 5. If a callback adds one child, the second pass has the tree in 0 to 3 and the newcomer
    // in 4. The third finds nothing fresh and ends.
    for (;;) {
        scratch.resize(base);
        collect(collect, root);
        treeEnd = scratch.size();
        for (size_t i = base; i < treeEnd; ++i)
            if (!scratch[i]->destroying_) scratch.push_back(scratch[i]);
        const size_t freshEnd = scratch.size();
        if (freshEnd == treeEnd) break;
        // The whole batch is flagged before the first callback, so a nested destroy of one of its
        // objects returns at once.
        for (size_t i = treeEnd; i < freshEnd; ++i) scratch[i]->destroying_ = true;
        for (size_t i = treeEnd; i < freshEnd; ++i) {
            GameObject* g = scratch[i];
            g->iterating_++;
            for (size_t k = 0; k < g->components_.size(); ++k)
                if (auto* b = g->components_[k] ? g->components_[k]->AsBehaviour() : nullptr) {
                    b->destroying_ = true;
                    Sync(b);
                }
            g->iterating_--;
        }
        // A separate loop, so OnDisable has run across the batch before its first OnDestroy.
        for (size_t i = treeEnd; i < freshEnd; ++i) {
            GameObject* g = scratch[i];
            g->iterating_++;
            for (size_t k = 0; k < g->components_.size(); ++k)
                if (auto* b = g->components_[k] ? g->components_[k]->AsBehaviour() : nullptr)
                    if (b->awoken_ && !b->destroyNotified_) {
                        b->destroyNotified_ = true;
                        Guarded([b] { b->OnDestroy(); });
                    }
            g->iterating_--;
        }
    }
    // Just the root is unlinked from the outside; links within the tree die with it.
    Detach(root);
    for (size_t i = base; i < treeEnd; ++i) {
        GameObject* g = scratch[i];
        for (auto& c : g->components_)
            if (c) {
                if (auto* b = c->AsBehaviour()) Unregister(b);
                MarkDead(c.get());
            }
        MarkDead(g);
        size_t index = g->registryIndex_;
        deadObjects.push_back(std::move(objects[index]));
        // Fills the gap with the last object instead of shifting the rest. Removing index 1 of 5
        // moves the object at 4 to 1 and corrects its registryIndex_. If the object is itself the
        // last, popping is enough.
        if (index + 1 != objects.size()) {
            objects[index] = std::move(objects.back());
            objects[index]->registryIndex_ = index;
        }
        objects.pop_back();
    }
    scratch.resize(base);
}

void Runtime::QueueDestroy(Object* o) {
    if (dynamic_cast<Transform*>(o)) {
        Log::Error("Can't destroy the Transform of '" + static_cast<Transform*>(o)->Name() +
                   "'; destroy the object instead");
        return;
    }
    // Objects are queued once. A component may be queued twice, which is harmless because its
    // second entry reads null when processed.
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    pendingDestroy.emplace_back(o);
}

void Runtime::ProcessPendingDestroy() {
    if (pendingDestroy.empty()) return;
    Scope scope;
    // The size is read again each turn, so a Destroy called from OnDestroy is handled in this same
    // pass.
    for (size_t i = 0; i < pendingDestroy.size(); ++i)
        if (Object* o = pendingDestroy[i].Get()) DestroyImmediate(o);
    pendingDestroy.clear();
}

void Runtime::FreeDead() {
    // Destructors may retire more objects while the swapped-out lists are being cleared, so this
    // repeats until both are empty.
    while (!deadObjects.empty() || !deadComponents.empty()) {
        // Swapped, not moved: both pairs of lists keep their capacity from frame to frame.
        freeingObjects.swap(deadObjects);
        freeingComponents.swap(deadComponents);
        ++depth;  // destructors that touch the engine must not recurse into freeing
        freeingComponents.clear();
        freeingObjects.clear();
        --depth;
    }
}

// ---------------------------------------------------------------- Runtime: behaviour lists

void Runtime::AddToPhases(Behaviour* b) {
    // Bit p of unusedPhases_ stands for phase p: the value 5 leaves phase 1 alone to join. A slot
    // of 0 or more means the behaviour is already listed.
    for (int p = 0; p < kPhaseCount; ++p) {
        if ((b->unusedPhases_ & (1u << p)) || b->slots_[p] >= 0) continue;
        b->slots_[p] = int32_t(phases[p].size());
        phases[p].push_back(b);
    }
}

void Runtime::RemoveFromPhase(Behaviour* b, int p) {
    int32_t slot = b->slots_[p];
    if (slot < 0) return;
    phases[p][size_t(slot)] = nullptr;
    b->slots_[p] = -1;
    holes[p]++;
}

void Runtime::DropUnusedPhase(Behaviour* b, int p) {
    b->unusedPhases_ |= uint8_t(1u << p);
    RemoveFromPhase(b, p);
}

// Closes the holes without changing the calling order: [A, null, B] becomes [A, B] and B's slot
// goes from 2 to 1. It moves entries, so it must not run while the same list is being walked.
void Runtime::Compact(int p) {
    auto& list = phases[p];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        b->slots_[p] = int32_t(out);
        list[out++] = b;
    }
    list.resize(out);
    holes[p] = 0;
}

void Runtime::RunStarts() {
    if (pendingStart.empty()) return;
    Scope scope;
    // A behaviour enabled by another's Start is appended to this list and started in the same
    // pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Behaviour* b = pendingStart[i];
        if (!b) continue;
        pendingStart[i] = nullptr;
        b->startSlot_ = -1;
        b->started_ = true;
        // Joins the phases before Start runs, so that if Start disables the behaviour, Unregister
        // can take it out again.
        AddToPhases(b);
        Guarded([b] { b->Start(); });
    }
    pendingStart.clear();
}

template <void (Behaviour::*Call)()>
void Runtime::RunPhase(int p) {
    auto& list = phases[p];
    // Behaviours that join during the phase wait for the next run. The list doesn't shrink
    // meanwhile, as removal only nulls entries, so indices below n stay valid.
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        // One try block covers a whole run of calls. If the behaviour at index 1 of 3 throws, the
        // error is logged, i moves to 2 and the loop resumes there.
        try {
            for (; i < n; ++i)
                if (Behaviour* b = list[i]) (b->*Call)();
        } catch (...) {
            Log::Exception(std::current_exception());
            ++i;
        }
    }
    if (holes[p] > 0) Compact(p);
}

// The template body is in this source file, so the instances used elsewhere have to be generated
// here.
template void Runtime::RunPhase<&Behaviour::FixedUpdate>(int);
template void Runtime::RunPhase<&Behaviour::Update>(int);
template void Runtime::RunPhase<&Behaviour::LateUpdate>(int);

// ---------------------------------------------------------------- Runtime: reset

void Runtime::Reset() {
    {
        Scope scope;
        for (auto& s : scenes) UnloadObjects(s.get());
        if (dontDestroyOnLoad) UnloadObjects(dontDestroyOnLoad.get());
        // Anything left (staged copies abandoned by a failed build).
        while (!objects.empty()) {
            GameObject* last = objects.back().get();
            GameObject* g = last;
            while (g->parent_ && g->parent_->IsAlive()) g = g->parent_;
            size_t before = objects.size();
            DestroyTree(g);
            // DestroyTree returns at once for an object already being destroyed further up the
            // stack, and this loop would then spin. The object is retired by hand instead, without
            // callbacks.
            if (objects.size() == before) {
                for (auto& c : last->components_)
                    if (c) MarkDead(c.get());
                MarkDead(last);
                deadObjects.push_back(std::move(objects.back()));
                objects.pop_back();
            }
        }
        ProcessPendingDestroy();
        pendingDestroy.clear();
    }
    for (auto& s : scenes) s->loaded_ = false;
    // Scenes are moved to unloadedScenes rather than freed, so pointers to them stay valid while
    // they are kept there.
    for (auto& s : scenes) unloadedScenes.push_back(std::move(s));
    scenes.clear();
    building = nullptr;
    active = nullptr;
    // Both pointers must be null by now, or CreationScene would hand back an old scene instead of
    // making a new one.
    CreationScene();
    for (int p = 0; p < kPhaseCount; ++p) Compact(p);
    pendingStart.clear();
}

void Runtime::UnloadObjects(Scene* scene) {
    Scope scope;
    // Roots already being destroyed further up the stack detach themselves when that finishes.
    for (;;) {
        auto& roots = scene->roots_;
        // The search starts over after each destroy, because callbacks can add or remove roots.
        // Passing over roots already being destroyed keeps the loop finite, as DestroyTree would
        // leave them in the list.
        auto it = std::find_if(roots.begin(), roots.end(), [](GameObject* g) { return !g->destroying_; });
        if (it == roots.end()) break;
        DestroyTree(*it);
    }
}

}  // namespace engine
