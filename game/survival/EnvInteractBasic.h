#pragma once
// The rides and seats of a land (carousel, dance stage, Ferris wheel, shaking ride, swing, plain
// seats): a character entering takes the free interaction point nearest to it, gets a seat object
// of its own there, jumps onto it in 0.3 s and takes the ride's pose; leaving undoes it all. The
// player also gets the ride's close-up camera.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/phone/EnvInteraction.h"

namespace engine {
class AnimationPlayer;
namespace tween {
class Sequence;
}
}  // namespace engine
enum class MoveState : int32_t;

struct EnvInteractPoint {
    engine::Transform* assignPoint = nullptr;
    engine::GameObject* modifyPoint = nullptr;  // the occupant's seat
};

class EnvInteractPoints {
public:
    std::vector<engine::Transform*> interactPoint;
    std::vector<engine::Transform*> taken;

    bool HasFree() const { return taken.size() < interactPoint.size(); }
    // The untaken point nearest to `position` (the earlier on a tie), marked taken.
    engine::Transform* TakeNearest(const engine::Vector3& position);
    engine::Transform* TakeFirstFree();
    void Release(engine::Transform* point);
    bool IsTaken(const engine::Transform* point) const;
};

// The prop's own animation while someone uses it.
class EnvInteractGenericAnimHandler : public engine::Behaviour {
public:
    static constexpr float kFade = 0.25f;
    engine::AnimationPlayer* mixer = nullptr;
    std::string play, idle;

    void OnEnable() override;
    void Play();
    void ResetToIdle();
};

class EnvInteractBasic : public engine::Behaviour, public IEnvInteractable {
public:
    static constexpr float kJumpSeconds = 0.3f;

    EnvInteractPoints interactPoints;
    std::map<Character*, EnvInteractPoint> occupied;
    engine::GameObject* cinematicCamera = nullptr;

    EnvInteractEvents& Events() override { return events_; }
    void Enter(Character* character) override;
    void Exit(Character* character) override;
    void OnPlayerEnter() override { ShowCamera(); }
    void OnPlayerExit() override { HideCamera(); }
    bool CanInteract(Character*) override { return interactPoints.HasFree(); }
    bool IsInteracting(Character* character) override { return occupied.count(character) > 0; }

    engine::Transform* GetSeat(Character* character) const;
    // A new point list (the decoration's model changed); points still held stay taken.
    void SetInteractPoints(std::vector<engine::Transform*> points);

    virtual void ShowCamera();
    virtual void HideCamera();

protected:
    // The seat at the point's placement; rides move it further for some characters.
    virtual void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat);
    virtual void OnEnter(Character* character) = 0;
    virtual void OnLeave(Character* character) = 0;
    void OnDestroy() override;
    // The character's running seating motion, replaced by the next.
    std::shared_ptr<engine::tween::Sequence>& Motion(Character* character) { return motions_[character]; }
    void KillMotion(Character* character);

private:
    void AssignSeat(Character* character);
    void FreeSeat(Character* character);
    EnvInteractEvents events_;
    std::map<Character*, std::shared_ptr<engine::tween::Sequence>> motions_;
};

// Rides that carry the character under its seat.
class EnvInteractGenericParent : public EnvInteractBasic {
public:
    std::map<Character*, engine::Transform*> originalParents;

protected:
    void OnEnter(Character* character) override;
    void OnLeave(Character* character) override;
    virtual MoveState SeatedState() const;
    // The prop animation to start once seated (none by default).
    virtual EnvInteractGenericAnimHandler* PropAnimation(Character*) { return nullptr; }
    virtual void AfterLeave(Character*) {}
};

class EnvInteractCarousel : public EnvInteractGenericParent {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
};

class EnvInteractDanceStage : public EnvInteractGenericParent {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
    MoveState SeatedState() const override;
    EnvInteractGenericAnimHandler* PropAnimation(Character*) override;
    void AfterLeave(Character*) override;
};

// Each rider comes back down where it stood when it got on.
class EnvInteractFerrisWheel : public EnvInteractGenericParent {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
    MoveState SeatedState() const override;
    void OnEnter(Character* character) override;
    void AfterLeave(Character* character) override;

private:
    std::map<Character*, engine::Vector3> boarded_;
};

class EnvInteractShake : public EnvInteractGenericParent {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
    EnvInteractGenericAnimHandler* PropAnimation(Character* character) override;
    void AfterLeave(Character* character) override;

private:
    std::map<Character*, EnvInteractGenericAnimHandler*> handlers_;
};

class EnvInteractSwing : public EnvInteractGenericParent {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
    EnvInteractGenericAnimHandler* PropAnimation(Character*) override;
    void AfterLeave(Character*) override;
};

// A seat the character jumps onto in place (no re-parenting).
class EnvInteractGenericSit : public EnvInteractBasic {
protected:
    void PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) override;
    void OnEnter(Character* character) override;
    void OnLeave(Character* character) override;
};
