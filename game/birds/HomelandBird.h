#pragma once
// Birds. `Bird`: a record and a view, photographed through `OnPhotographed`. `HomelandBird`: a bird
// perched on a drop point of a bird crop group: it idles through random states, takes fright when
// the player walks within its warning range (the group's `OnFlee`, the terrify request), flies
// curved paths, and flees when an unlucky photo finds it perched. Every live homeland bird is in
// `LiveBirds`, by element id, for the photo mode. `GuideBird`: a bird of the photo guide.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/birds/BirdData.h"

class BirdView;
class Character;
namespace engine {
class Transform;
namespace tween {
class Sequence;
}
}  // namespace engine

class Bird {
public:
    virtual ~Bird() = default;
    BirdData Data;
    engine::Ref<BirdView> View;
    virtual void OnPhotographed() {}
};

class HomelandBird : public Bird {
public:
    // Takes the record and makes the view from the template of the configured bird id
    // (ItemAssets::ModelKey); registered as live when the view was made. Without a configuration or
    // template the bird has no view (warned) and is not registered.
    explicit HomelandBird(BirdData data);
    ~HomelandBird() override;
    bool HasView() const;

    engine::Transform* DropPoint = nullptr;

    void OnPhotographed() override;
    virtual void OnPlayerEnter(Character* character);
    virtual void OnPlayerExit(Character* character);
    virtual void OnPlayerStay(Character* character);

    // Destroys the view and leaves the registry (once).
    void Destroy();
    // Starts the idle loop at the current place.
    void Land() { NextIdleState(); }
    void NextIdleState();
    void FlyTo(engine::Vector3 position, engine::Quaternion rotation, std::function<void()> onArrived);
    void StopStateTimer();
    static engine::Vector3 RandomYaw();

    static const std::vector<HomelandBird*>& LiveBirds();
    static HomelandBird* FindLive(int32_t elementId);
    bool Live() const { return live_; }

private:
    void CreateView(int32_t birdId);
    void FlyAlong(engine::Vector3 target, std::function<void()> onArrived);
    bool ViewInViewport() const;
    std::shared_ptr<engine::tween::Sequence> stateTimer_, turn_;
    engine::Ref<BirdView> turnView_;  // the view turn_ was made for
    engine::Quaternion turnFrom_, turnTo_;
    bool turnSpinning_ = false;
    bool live_ = false;
};

class GuideBird : public Bird {
public:
    // The view of a guide point; the record of the configured guide bird.
    void Init(BirdView* view);
    void OnPhotographed() override;
};
