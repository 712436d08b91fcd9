/*
 * Builds object trees, either by running a registered recipe or by cloning a live object, and then
 * puts them in the world. Both ways make a staged root first, fill it, and pass it to Attach,
 * whose SetParent call places it. If filling fails, the partial tree is destroyed and the
 * exception goes on to the caller. The registry shares its entries with Template handles, and a
 * resolver can supply names it lacks.
 */
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"

#include <map>
#include <set>

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::string CloneName(const std::string& name) { return name + "(Clone)"; }

// Where a copy goes. A non-null position means a world pose, and rotation must then be set too,
// since Attach dereferences both. Otherwise worldPositionStays is passed on to SetParent.
struct Placement {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

// Puts a staged copy in place and lets it join the world (Awake/OnEnable run here).
GameObject* Attach(GameObject* copy, const Placement& where) {
    Transform* t = copy->GetTransform();
    if (where.position) {
        t->SetParent(where.parent, false);
        // Applied after parenting, so that the change of parent can't shift the requested world
        // pose.
        t->SetPositionAndRotation(*where.position, *where.rotation);
    } else {
        t->SetParent(where.parent, where.worldPositionStays);
    }
    return copy;
}

// Copies `original`'s state and components into the fresh `copy`, then its children.
void CopyInto(const GameObject* original, GameObject* copy, CloneContext& ctx, std::vector<Component*>& copies,
              Runtime& r) {
    copy->SetTag(original->Tag());
    copy->SetLayer(original->Layer());
    if (!original->ActiveSelf()) copy->SetActive(false);
    const Transform* from = original->GetTransform();
    Transform* to = copy->GetTransform();
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    ctx.Add(original, copy);
    ctx.Add(from, to);
    // Components are cloned in index order; InstantiateComponent relies on a component and its
    // copy sharing the same index.
    for (size_t i = 0; i < original->ComponentCount(); ++i) {
        Component* c = original->GetComponentAt(i);
        // The fresh object already has a Transform, whose values were copied above, so cloning
        // this one would add a second.
        if (c == from) continue;
        std::unique_ptr<Component> cloned = c->Clone();
        Component* raw = cloned.get();
        // Recorded so that OnCloned can swap references to the original for its copy.
        ctx.Add(c, raw);
        copies.push_back(raw);
        Runtime::AttachComponent(copy, std::move(cloned));
    }
    for (int i = 0; i < from->ChildCount(); ++i) {
        const GameObject* child = from->GetChild(i)->GetGameObject();
        // Children keep their plain names; only the root of the copy gets the "(Clone)" suffix.
        CopyInto(child, r.NewObject(child->Name(), copy, false), ctx, copies, r);
    }
}

GameObject* CopyObject(const GameObject* original, const Placement& where) {
    if (!original || !original->IsAlive()) throw ArgumentNullException("The object to instantiate is null or destroyed");
    Runtime& r = Runtime::Get();
    Runtime::Scope scope;
    CloneContext ctx;
    std::vector<Component*> copies;
    GameObject* copy = r.NewObject(original->Name(), nullptr, true);
    try {
        CopyInto(original, copy, ctx, copies, r);
        // Runs only after the whole tree is cloned, so a component can remap a reference to a
        // child or sibling that was copied after it.
        for (Component* c : copies) c->OnCloned(ctx);
    } catch (...) {
        DestroyImmediate(copy);
        throw;
    }
    copy->SetName(CloneName(original->Name()));
    Transform* t = copy->GetTransform();
    Placement place = where;
    // While staged, the copy has no parent, so its local values are its world values. An original
    // at local x 1 under an unrotated, unscaled parent at x 10 has world x 11, and the copy gets
    // local x 11. SetParent then keeps that. With a parent and worldPositionStays false, the local
    // values from CopyInto stand.
    if (!place.position && (!place.parent || place.worldPositionStays)) {
        // Keep the original's world placement.
        const Transform* from = original->GetTransform();
        t->SetLocalPosition(from->Position());
        t->SetLocalRotation(from->Rotation());
        t->SetLocalScale(from->LossyScale());
        place.worldPositionStays = true;
    }
    return Attach(copy, place);
}

// Shared entries let a Template handle keep its recipe after the name is replaced or removed here.
// The transparent comparison allows lookups by string_view without building a string.
std::map<std::string, std::shared_ptr<const Template::Entry>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<const Template::Entry>, std::less<>> map;
    return map;
}

GameObject* BuildTemplate(const Template& t) {
    if (!t.IsValid()) throw ArgumentNullException("The template to instantiate is not set");
    Runtime& r = Runtime::Get();
    Runtime::Scope scope;
    GameObject* root = r.NewObject(CloneName(t.Name()), nullptr, true);  // named once, as the copy
    try {
        t.GetEntry()->recipe(*root);
    } catch (...) {
        DestroyImmediate(root);
        throw;
    }
    return root;
}

}  // namespace

namespace {
struct ResolverState {
    std::function<bool(std::string_view)> resolver;
    std::set<std::string, std::less<>> asked;  // names the resolver was asked for and left
    bool resolving = false;
};
ResolverState& Resolver() {
    static ResolverState s;
    return s;
}
// The registered entry of a name, asking the resolver once when there is none.
auto FindOrResolve(std::string_view name) {
    auto it = Templates().find(name);
    auto& r = Resolver();
    // The resolver is asked once per missing name: a second lookup of a name it left unregistered
    // returns end at once. Lookups made while it runs don't ask it again, and don't mark their
    // names as asked.
    if (it != Templates().end() || !r.resolver || r.resolving || r.asked.count(name)) return it;
    r.asked.emplace(name);
    r.resolving = true;
    try {
        r.resolver(name);
    } catch (...) {
        // Without this reset, one throwing resolver call would stop all later lookups from asking.
        // The name itself stays marked as asked.
        r.resolving = false;
        throw;
    }
    r.resolving = false;
    // The resolver's return value isn't used; what counts is whether the name is in the map now.
    return Templates().find(name);
}
}  // namespace

void Template::Register(std::string name, Recipe recipe) {
    // The entry takes a copy of the name, because the original is still needed to clear the asked
    // mark and is then moved into the map key.
    auto entry = std::make_shared<Entry>(Entry{name, std::move(recipe)});
    if (auto a = Resolver().asked.find(name); a != Resolver().asked.end()) Resolver().asked.erase(a);
    Templates()[std::move(name)] = std::move(entry);
}

bool UnregisterTemplate(std::string_view name) {
    auto it = Templates().find(name);
    if (it == Templates().end()) return false;
    Templates().erase(it);
    if (auto a = Resolver().asked.find(name); a != Resolver().asked.end()) Resolver().asked.erase(a);
    return true;
}

void ClearTemplates() {
    Templates().clear();
    Resolver() = {};
}

void Template::SetResolver(std::function<bool(std::string_view)> resolver) {
    Resolver().resolver = std::move(resolver);
    // Names the previous resolver left unregistered get a fresh chance with the new one.
    Resolver().asked.clear();
}

bool Template::IsRegistered(std::string_view name) { return FindOrResolve(name) != Templates().end(); }

Template Template::Get(std::string_view name) {
    auto it = FindOrResolve(name);
    if (it == Templates().end()) throw KeyNotFoundException("Template '" + std::string(name) + "' is not registered");
    return Template(it->second);
}
const std::string& Template::Name() const {
    static const std::string none;
    return entry_ ? entry_->name : none;
}

GameObject* Instantiate(const Template& original) {
    // BuildTemplate closes its own scope on return; this outer one keeps destroyed objects
    // allocated through Attach as well.
    Runtime::Scope scope;
    return Attach(BuildTemplate(original), {});
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    Runtime::Scope scope;
    return Attach(BuildTemplate(original), {parent, worldPositionStays, nullptr, nullptr});
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Runtime::Scope scope;
    return Attach(BuildTemplate(original), {parent, false, &position, &rotation});
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    return Instantiate(Template::Get(templateName), parent, false);
}

GameObject* Instantiate(const GameObject* original) { return CopyObject(original, {}); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return CopyObject(original, {parent, worldPositionStays, nullptr, nullptr});
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return CopyObject(original, {parent, false, &position, &rotation});
}

}  // namespace engine

namespace engine {

// Finds the component's index on its object, copies the whole object and returns the component at
// that index, so the third component yields the copy's third. Without a parent, worldPositionStays
// has no effect, as the copy keeps the world placement anyway.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive() || !original->GetGameObject())
        throw ArgumentNullException("The component to instantiate is null or destroyed");
    const GameObject* from = original->GetGameObject();
    size_t index = 0;
    while (from->GetComponentAt(index) != original) ++index;
    Runtime::Scope scope;
    GameObject* copy = parent ? Instantiate(from, parent, worldPositionStays) : Instantiate(from);
    return copy->GetComponentAt(index);
}

}  // namespace engine
