/*
 * Flies one collect icon along a path tween and reports its arrival. SetItem comes before Fly,
 * which takes the key for the sound from the stored request, or 0 without one.
 */
#include "game/items/ui/CollectItems.h"

#include "engine/core/Transform.h"
#include "game/items/ItemIcons.h"
#include "game/kit/ViewCameraManager.h"
#include "protocol/model/ItemKey.h"

void CollectItemLevel::SetItem(std::shared_ptr<CollectRequest> record) {
    Request = std::move(record);
    if (Request) ItemIcons::SetIcon(render, protocol::ItemKeyOf(Request->Item), 0);
}

void CollectItemLevel::PlayCollectSound(int32_t resourceKey) { PlayArrivalSound(resourceKey); }

void CollectItemLevel::Fly(PositionGetter start, PositionGetter end, int32_t, int32_t, std::function<void()> onComplete) {
    const engine::Vector3 s = start(), e = end();
    // Takes z from the end point, so the icon starts at its target's depth.
    GetTransform()->SetPosition({s.x, s.y, e.z});
    const float scale = EndScale();
    GetTransform()->SetLocalScale({scale, scale, scale});
    if (render) render->color.a = 1.0f;
    sequence = engine::tween::NewSequence();
    auto path = CreatePathTween(start, end, GetTransform());
    // A rising flight speeds up towards its end; a falling or level one slows down.
    path->SetEase(e.y - s.y > 0 ? engine::tween::Ease::InQuad : engine::tween::Ease::OutQuad);
    sequence->Append(path);
    // Copied now, so the sound needs nothing from the item after Finish.
    const int32_t key = Request ? protocol::ItemKeyOf(Request->Item) : 0;
    engine::Ref<CollectItemLevel> self(this);
    sequence->OnComplete([self, onComplete, key] {
        if (onComplete) onComplete();
        if (self) self->Finish();
        PlayCollectSound(key);
    });
}
