#pragma once
// Reports the item index of the middle item each time the snapper beside it ends or cancels a
// snap.
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/list/Snapper.h"

class OSALoopListSnapper : public engine::Behaviour {
public:
    engine::Ref<engine::ui::list::Snapper8> snapper8;
    engine::Event<int> onValueChanged;

    void Reset();
    void Start() override;
    void OnDestroy() override;

private:
    void OnSnapEnded();
    engine::Ref<engine::ui::list::Snapper8> bound_;
};
