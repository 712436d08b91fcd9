/*
 * Creates limit bubbles under an element's widget root and files them by element id through weak
 * references. Each bubble gets a closing callback that leads back to RemoveBubble, which destroys
 * the object and drops the entry. A bubble may also vanish together with its element view, so an
 * entry can outlive its object and is checked before use.
 */
#include "game/homeland/InteractBubbleManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/IHasUiRoot.h"
#include "game/homeland/ui/StateSwitcher.h"

void InteractBubbleManager::Shutdown() {
    for (auto& [id, bubble] : bubbles_)
        if (bubble) engine::Destroy(bubble->GetGameObject());
    bubbles_.clear();
}

InteractLimitBubble* InteractBubbleManager::Bubble(int32_t elementId) const {
    const auto it = bubbles_.find(elementId);
    return it == bubbles_.end() ? nullptr : it->second.Get();
}

void InteractBubbleManager::ShowLimitBubble(int32_t elementId, int32_t value) {
    engine::GameObject* root = IHasUiRoot::Find(elementId);
    if (!root) return;
    // The callback holds a reference rather than a plain pointer, so a bubble that closes after
    // the manager is gone does nothing.
    engine::Ref<InteractBubbleManager> self(this);
    auto onClosed = [self, elementId] {
        if (auto* m = self.Get()) m->RemoveBubble(elementId);
    };
    // A live bubble keeps the value it already shows; only its close is set anew. With a delay of
    // 3, asking again at second 2 moves the close to second 5.
    if (InteractLimitBubble* live = Bubble(elementId)) {
        live->CloseAfter(delayedTime, std::move(onClosed));
        return;
    }
    bubbles_.erase(elementId);  // a bubble gone with its element view
    // The flag limits this warning to one per manager, however often a bubble is asked for.
    if (!engine::Template::IsRegistered(kBubbleResource)) {
        if (!warnedNoResource_) engine::Log::Warning(std::string("interact bubbles: no resource \"") + kBubbleResource + "\"");
        warnedNoResource_ = true;
        return;
    }
    engine::GameObject* go = engine::Instantiate(kBubbleResource, root->GetTransform());
    auto* bubble = go->GetComponent<InteractLimitBubble>();
    if (!bubble) {
        engine::Log::Warning(std::string("interact bubbles: \"") + kBubbleResource + "\" has no limit bubble");
        engine::Destroy(go);
        return;
    }
    bubble->ShowBubble(value);
    bubble->CloseAfter(delayedTime, std::move(onClosed));
    // Filed only once the bubble is complete, so the failure paths above leave no entry behind.
    bubbles_[elementId] = engine::Ref<InteractLimitBubble>(bubble);
}

void InteractBubbleManager::RemoveBubble(int32_t elementId) {
    const auto it = bubbles_.find(elementId);
    if (it == bubbles_.end()) return;
    if (InteractLimitBubble* bubble = it->second.Get()) engine::Destroy(bubble->GetGameObject());
    bubbles_.erase(it);
}
