#pragma once
// Pull to refresh: when a drag of the list ends with the content pulled past its start edge (or
// its end edge) by more than `pullDistance`, OnPullReleased fires with +1 (start) or -1 (end).
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/list/ListView.h"

namespace engine::ui::list {

class PullToRefreshBehaviour : public Behaviour {
public:
    Ref<ListView> list;
    float pullDistance = 50;
    bool allowPullAtEnd = true;
    Event<float> OnPullReleased;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDragEnded();
    Ref<ListView> bound_;
};

}  // namespace engine::ui::list
