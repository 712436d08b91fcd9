#pragma once
// Snaps the holder nearest to the viewport's middle into the middle once a gesture ends (the
// drag released with little speed, or the throw died down). The snap moves the content over
// `snapDuration` seconds; a new drag cancels it. Either way SnappingEndedOrCancelled fires.
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/list/ListView.h"

namespace engine::ui::list {

class Snapper8 : public Behaviour {
public:
    Ref<ListView> list;
    float snapDuration = 0.2f;
    float maxSpeedToStart = 200.0f;  // units per second
    Event<> SnappingStarted;
    Event<> SnappingEndedOrCancelled;

    bool IsSnapping() const { return snapping_; }
    // The visible holder nearest to the viewport's middle (null for an empty list) and its
    // distance from it.
    AbstractViewsHolder* GetMiddleVH(float* distance) const;
    void StartSnapping();
    void CancelSnapping();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDragEnded();
    Ref<ListView> bound_;
    bool snapping_ = false;
    float from_ = 0, to_ = 0, t_ = 0;
};

}  // namespace engine::ui::list
