#pragma once
// The plain data of a character: grid cell, attributes, role factors, gathering progress and
// skateboard flags; and one timed attribute bonus.
#include <cstdint>
#include <map>
#include <memory>

class GridCellNeighbourhood;
namespace Core::Model::WorldV2::EffectFactor {
struct RoleAttrFactorDetail;
}

enum class BasicAttr : int32_t {
    None = 0,
    MoveSpeed = 101,
    DetectorScale = 102,
    RotationSpeed = 201,
    FishingRate = 202,
    AttackSpeed = 301,
    Storage = 401,
    HarvestCoefficient = 501,
    VisionRange = 601,
    AttackRange = 701,
    DamageRange = 801,
    AttackInterval = 901,
    ProjectileSpeed = 1001,
};

struct BonusEffectData {
    BasicAttr type = BasicAttr::None;
    float value = 0;
    float duration = 0;
    BonusEffectData() = default;
    BonusEffectData(BasicAttr t, float v, float d) : type(t), value(v), duration(d) {}
};

struct CharacterData {
    GridCellNeighbourhood* Cell = nullptr;
    std::map<int32_t, float> FinalAttributes;
    std::map<int32_t, float> BaseAttributes;
    // The land's role factors of this character (bound by its attributes), or none.
    std::shared_ptr<::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail> FactorDetail;
    float GatherProgress = 0;
    bool IsRiding = false;
    bool VehicleEnabled = false;
};
