/*
 * Moves the group's transform to the weighted mean of its members' positions on every Update,
 * skipping members that are gone, inactive or without positive weight.
 */
#include "engine/render/CameraTargetGroup.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
bool Counts(const CameraTargetGroup::Target& m) {
    Transform* t = m.target.Get();
    return t && m.weight > 0 && t->GetGameObject()->ActiveInHierarchy();
}
}  // namespace

void CameraTargetGroup::AddMember(Transform* t, float weight, float radius) {
    m_Targets.push_back({Ref<Transform>(t), weight, radius});
}

Vector3 CameraTargetGroup::Centre(const Vector3& fallback) const {
    Vector3 sum{0, 0, 0};
    float total = 0;
    for (const auto& m : m_Targets) {
        if (!Counts(m)) continue;
        sum = sum + m.target.Get()->Position() * m.weight;
        total += m.weight;
    }
    // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. With no counted member the total is 0,
    // and the fallback avoids the division.
    return total > 0 ? sum * (1.0f / total) : fallback;
}

void CameraTargetGroup::Update() { GetTransform()->SetPosition(Centre(GetTransform()->Position())); }

}  // namespace engine
