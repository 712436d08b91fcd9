#pragma once
// Placement of an object: parent and children in sibling order, local and world position,
// rotation and scale. World values are composed from the parents on demand (scale is the
// product of the local scales, ignoring skew).
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

    Transform* Parent() const;
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    // Parenting to itself or a descendant throws InvalidOperationException.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int ChildCount() const;
    // Throws ArgumentOutOfRangeException outside 0..ChildCount()-1.
    Transform* GetChild(int index) const;
    // A descendant by path of names ("A/B/C"), each step among direct children; nullptr if none.
    Transform* Find(std::string_view path) const;

    // Index among the siblings (for a root: among its scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v) { localPosition_ = v; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v) { localScale_ = v; }
    Vector3 LocalEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { localRotation_ = Quaternion::Euler(euler); }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3::forward; }
    Vector3 Right() const { return Rotation() * Vector3::right; }
    Vector3 Up() const { return Rotation() * Vector3::up; }

    // Local point/direction to world, and back.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }

private:
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
