/*
 * Moves objects within the hierarchy and converts between local and world placement. A Transform
 * stores just its local position, rotation and scale; the parent, child and root links live in
 * GameObject and Scene, and SetParent rewires them through Runtime. World values are not cached:
 * each read recurses through Parent() up to the root, so a change to an ancestor shows at once and
 * the cost grows with depth. World setters go the other way, turning the value into the parent's
 * space before storing it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Zero maps to zero, so an axis flattened by a zero scale gives 0 rather than infinity or NaN when
// undone; 4 gives 0.25.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

}  // namespace

Transform* Transform::Parent() const {
    GameObject* go = GetGameObject();
    return go && go->parent_ ? go->parent_->GetTransform() : nullptr;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

// A null ancestor gives false, because the loop ends at null before comparing.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    // A staged object goes on even when the parent is unchanged: with a null parent it still has
    // to be attached as a root.
    if (newParent == go->parent_ && !go->staged_) return;
    if (go->destroying_ || (newParent && newParent->destroying_)) {
        Log::Error("Can't move '" + go->Name() + "': it or its new parent is being destroyed");
        return;
    }
    // A cycle would make the upward walks in Root and IsChildOf endless. The check comes before
    // Detach, so a throw leaves the hierarchy untouched.
    if (parent && parent->IsChildOf(this))
        throw InvalidOperationException("Can't make '" + go->Name() + "' a child of itself or of its own descendant '" +
                                        newParent->Name() + "'");
    Vector3 position, scale;
    Quaternion rotation;
    // Read before Detach, while the world values still compose through the old parent.
    if (worldPositionStays) {
        position = Position();
        rotation = Rotation();
        scale = LossyScale();
    }
    Runtime& r = Runtime::Get();
    // Also read before Detach: an object that becomes a root goes to this scene, or to the
    // creation scene if it had none.
    Scene* scene = go->GetScene();
    r.Detach(go);
    go->staged_ = false;
    if (newParent) {
        go->parent_ = newParent;
        Runtime::AddChild(newParent, go);
    } else {
        r.AttachRoot(go, scene ? scene : r.CreationScene());
    }
    // Now the setters go through the new parent. World scale 2 under a parent of scale 4 becomes
    // local 0.5; an axis on which the parent's scale is 0 gets local 0.
    if (worldPositionStays) {
        SetPositionAndRotation(position, rotation);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1, 1, 1);
        localScale_ = {scale.x * SafeInverse(parentScale.x), scale.y * SafeInverse(parentScale.y),
                       scale.z * SafeInverse(parentScale.z)};
    }
    Runtime::Scope scope;
    // Comes last, so the refresh works on the final links and local values.
    r.RefreshHierarchy(go);
}

int Transform::ChildCount() const { return int(GetGameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    auto& children = GetGameObject()->children_;
    if (index < 0 || size_t(index) >= children.size())
        throw ArgumentOutOfRangeException("Child index " + std::to_string(index) + " is out of range (" +
                                          std::to_string(children.size()) + " children)");
    return children[size_t(index)]->GetTransform();
}

// For "A/B" the first pass matches "A" and cuts the path to "B"; the second finds no slash and
// returns the match. An empty path, or a leading, doubled or trailing slash, makes an empty step
// and gives nullptr. Among children of the same name the first in sibling order is taken, with no
// return to later ones if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = GetGameObject();
    while (true) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (step.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_)
            if (child->Name() == step) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) return current->GetTransform();
        path.remove_prefix(slash + 1);
    }
}

namespace {
template <class List>
int IndexIn(const List& list, const GameObject* go) {
    return int(std::find(list.begin(), list.end(), go) - list.begin());
}
// The index is the final position, since it is clamped after the erase: moving a to 2 in [a, b, c]
// leaves [b, c] and then gives [b, c, a].
template <class List>
void MoveTo(List& list, GameObject* go, int index) {
    auto it = std::find(list.begin(), list.end(), go);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, go);
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject* go = GetGameObject();
    if (go->parent_) return IndexIn(go->parent_->children_, go);
    if (go->scene_) return IndexIn(go->scene_->roots_, go);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = GetGameObject();
    if (go->parent_)
        MoveTo(go->parent_->children_, go, index);
    else if (go->scene_)
        MoveTo(go->scene_->roots_, go, index);
}

// Far above a real list size; MoveTo clamps it to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Scale, then rotate, then translate, then the same in each ancestor. With position (1,0,0), scale
// 2 and no rotation, (3,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first: (7,0,0) above gives (7 - 1) / 2 = 3
// again.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Transform* parent = Parent();
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

// localPosition_ is already in the parent's space, so the object's own rotation and scale must not
// be applied.
Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = world for local, matching the product order in Rotation().
void Transform::SetRotation(const Quaternion& world) {
    Transform* parent = Parent();
    localRotation_ = parent ? Quaternion::Inverse(parent->Rotation()) * world : world;
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

}  // namespace engine
