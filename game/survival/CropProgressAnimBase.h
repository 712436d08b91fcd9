#pragma once
// The progress look of a gathered crop (a tree that breaks, a bush whose fruits drop): it knows
// the resource the crop yields, shows how many units are left, plays the hit and follows a change
// of the count made by a character.
#include <cstdint>

#include "engine/core/GameObject.h"

class Character;

// The resource a crop yields; any item key may stand here.
enum class ResourceKind : int32_t {
    None = 0,
    Coin = 101,
    Wood = 201,
    Star = 301,
    PlayerExp = 401,
    Ore = 501,
    GreenGem = 3601,
    ShinyCoin = 4501,
};

class CropProgressAnimBase : public engine::Behaviour {
public:
    ResourceKind resKind = ResourceKind::None;
    virtual void ShowState(int32_t count, int32_t total) = 0;
    virtual void PlayHit() = 0;
    // The count left after `character` took some (none: a change without a taker).
    virtual void ChangeCount(int32_t count, Character* character) = 0;
    virtual void Init(ResourceKind kind) { resKind = kind; }

protected:
    int32_t ResKey() const { return static_cast<int32_t>(resKind); }
};
