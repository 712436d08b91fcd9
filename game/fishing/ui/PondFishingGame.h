#pragma once
// The fishing game of one pond: keeps the pond's fish (one per uncollected unit, per product key,
// at most `MaxFish`), draws which nibble of a cast bites, runs the player's 2 s catch window (a
// tap lands the fish as a crop update of one unit), lets a non-player fisher catch by its fishing
// rate, startles the fish after each attempt and shows the result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "proto/public/public.pb.h"

class PondFish;
class Character;
class CropFishPondEntity;
namespace engine::tween {
class Sequence;
}

enum class EmojiKind : int32_t { SayHi = 0, Win = 1, Fail = 2, Random = 4 };

class PondFishingGame {
public:
    static inline int32_t MaxFish = 100;
    static constexpr float kCatchWindow = 2.0f;

    PondFishingGame();
    ~PondFishingGame();

    std::vector<PondFish*> fish;  // in the water, in creation order
    CropFishPondEntity* Pond = nullptr;
    Character* Fisher() const { return fisher_.Get(); }
    std::function<void()> OnBite;
    int32_t biteAt = 0, nibbles = 0;
    bool catchWindowOpen = false;
    float catchTimer = 0;
    PondFish* hooked = nullptr;
    std::optional<public_::Item> reward;

    void SetPond(CropFishPondEntity* pond) { Pond = pond; }
    void SpawnFish();
    void SetFisher(Character* character);
    void ClearFisher();
    void StartCast();
    void EndCast();
    void Tick();
    void Cancel();
    void SetReward(const public_::Item& item) { reward = item; }
    int32_t FishCount() const { return static_cast<int32_t>(fish.size()); }
    bool OnNibble(PondFish* f);
    void ShowCatch(engine::Vector3 position, Character* character);
    // Results shown (the emoji kinds, in order) and rewards flown.
    std::vector<EmojiKind> results;
    std::vector<public_::Item> flown;
    int32_t harvestsSent = 0;

private:
    void Hook();
    void Catch();
    void Reset();
    void Startle();
    void ShowResult(EmojiKind kind);
    Character* FisherOrNull() const { return fisher_.Get(); }
    std::vector<std::unique_ptr<PondFish>> owned_;  // every fish made, alive until the game goes
    engine::Ref<Character> fisher_;
    std::shared_ptr<engine::tween::Sequence> calm_, rumble_, npcResult_;
    uint64_t generation_ = 0;  // a new fisher or a clear makes older delayed results stale
};
