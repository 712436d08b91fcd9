#pragma once
// The record of one homeland bird: its element, configuration, mode, animation state, flight and
// flee settings, and the idle durations per state.
#include <cstdint>
#include <functional>
#include <map>
#include <iterator>
#include <memory>

namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfg;
}
namespace Core::Model::WorldV2::ElementConfig {
struct ElementInfoProfile;
}

enum class BirdMode : int32_t { Fall = 0, Fly = 1, Guide = 2 };

enum class BirdAnimState : int32_t { Idle_A = 0, Idle_B = 1, Eat = 2, Clicked = 3, Spin = 4, Jump = 5, Fly = 6 };

// The animation trigger of a state: its name ("Idle_A" ... "Fly").
const char* BirdAnimTrigger(BirdAnimState state);

class HomelandBird;

struct BirdData {
    int32_t ElementId = 0;  // the bird crop's element id
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementInfoProfile> ElementInfo;
    bool IsRare = false;
    std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfg> Config;
    BirdMode Mode = BirdMode::Fall;
    BirdAnimState State = BirdAnimState::Idle_A;
    float FlySpeed = 7;
    float FleeChance = 0.6f;
    float FleeChanceStep = 0.2f;
    std::function<void(HomelandBird*)> OnFlee;
    std::map<BirdAnimState, float> StateDurations{{BirdAnimState::Idle_A, 5.0f}, {BirdAnimState::Idle_B, 3.0f},
                                                  {BirdAnimState::Eat, 5.0f},    {BirdAnimState::Clicked, 1.0f},
                                                  {BirdAnimState::Spin, 1.2f},   {BirdAnimState::Fly, -1.0f}};
};
