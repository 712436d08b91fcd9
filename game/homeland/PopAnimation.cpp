/*
 * Plays reward flights for unlocked elements, noting each in `played`, and builds a sequence that
 * reveals objects one after another.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "proto/game/response.pb.h"

namespace tw = engine::tween;

void PopAnimation::PlayUnlockItems(engine::Transform* entity, const response::UnlockElementData& unlock) {
    played.push_back({unlock.id(), unlock.items_size()});
    ItemRevealAnim::FlyRewards(entity, {unlock.items().begin(), unlock.items().end()});
}

std::shared_ptr<tw::Sequence> PopAnimation::PopInSequence(const std::vector<engine::Transform*>& objects, float totalSeconds) {
    std::vector<engine::Transform*> live;
    for (engine::Transform* t : objects)
        if (t) live.push_back(t);
    // Callers must expect null when nothing is left to show.
    if (live.empty()) return nullptr;
    // Null entries take no share of the time: 1.2 seconds over four entries with one null gives
    // 0.4 each.
    const float step = totalSeconds / static_cast<float>(live.size());
    auto s = tw::NewSequence();
    for (engine::Transform* t : live) {
        t->GetGameObject()->SetActive(false);
        // Checked again when it fires, as the object may be gone by then. Join runs the position
        // punch alongside the scale punch.
        s->AppendCallback([ref = engine::Ref<engine::Transform>(t)] {
            if (engine::Transform* shown = ref.Get()) shown->GetGameObject()->SetActive(true);
        });
        s->Append(tw::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, step));
        s->Join(tw::DOPunchPosition(t, {0, 0.2f, 0}, step));
    }
    return s;
}
