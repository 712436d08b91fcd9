/*
 * Queues bubbles per animal and plays them one after another with pooled objects. ShowBubble adds
 * to the animal's queue and starts it if nothing is up; from then on each item's timer calls back
 * into ShowNext, which hides the old bubble and takes the next, until the queue is empty. The
 * `showing` entry is what marks an animal as busy, so it is dropped when the queue runs out.
 * Hidden items go to `freeItems`, which TakeItem tries before it creates a new one.
 */
#include "game/rooms/ui/AnimalBubbleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CollectionKit.h"

namespace tw = engine::tween;

void AnimalTopBubbleItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* item = root.AddComponent<AnimalTopBubbleItem>();
        engine::GameObject* bg = engine::GameObject::Create("Bg", root.GetTransform());
        bg->AddComponent<engine::ui::RectTransform>();
        item->bg = bg->GetTransform();
        engine::GameObject* icon = engine::GameObject::Create("Icon", item->bg);
        icon->AddComponent<engine::ui::RectTransform>();
        item->icon = icon->AddComponent<engine::ui::Image>();
        engine::GameObject* msg = engine::GameObject::Create("Msg", item->bg);
        msg->AddComponent<engine::ui::RectTransform>();
        item->msg = msg->AddComponent<engine::ui::Text>();
    });
}

void AnimalTopBubbleItem::Init(const BubbleData& bubble, engine::Transform* anchor,
                               std::function<void(engine::Transform*)> onCompleteCallback) {
    // These three are stored first because the steps below read them: the icon and text come from
    // `data`, the place from `target`, and the timer uses all three.
    data = bubble;
    target = anchor;
    onComplete = std::move(onCompleteCallback);
    ShowIcon();
    ShowMessage();
    PlaceAtTarget();
    StartTimer();
}

void AnimalTopBubbleItem::Clear() {
    // Killing the timer keeps a hidden or pooled item from calling ShowNext for an animal it no
    // longer serves.
    if (timer) timer->Kill(false);
    timer = nullptr;
    target = nullptr;
    data = BubbleData();
    onComplete = nullptr;
}

void AnimalTopBubbleItem::OnDestroy() {
    if (timer) timer->Kill(false);
}

void AnimalTopBubbleItem::ShowIcon() {
    if (!icon) return;
    std::string name = data.Icon;
    // A named icon wins; otherwise one of the options is drawn at random. With neither, the icon
    // object is switched off, which also hides what a reused item showed before.
    if (name.empty() && !data.Options.empty()) name = Com::Vantor::EngineBase::CollectionKit::GetRandomValue(data.Options);
    icon->GetGameObject()->SetActive(!name.empty());
    if (name.empty()) return;
    // The sprite by name; the interface resolves it when drawn.
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = std::move(name);
    icon->sprite = std::move(sprite);
}

void AnimalTopBubbleItem::ShowMessage() {
    if (!msg) return;
    msg->GetGameObject()->SetActive(!data.Text.empty());
    if (!data.Text.empty()) msg->text = data.Text;
}

void AnimalTopBubbleItem::PlaceAtTarget() {
    // The offset is added to the anchor's world position: an anchor at (1, 0, 0) with an offset of
    // (0, 2, 0) puts the bubble at (1, 2, 0).
    if (target) GetTransform()->SetPosition(target->Position() + data.Position);
}

void AnimalTopBubbleItem::StartTimer() {
    if (timer) timer->Kill(false);
    timer = tw::DelayedCall(
        data.Duration,
        [self = engine::Ref<AnimalTopBubbleItem>(this)] {
            if (!self || !self->onComplete) return;
            // Called through a copy because the callback leads to Clear on this same item, which
            // empties `onComplete` while it would still be running.
            auto done = self->onComplete;
            done(self->target);
        },
        true);
    timer->SetLink(GetGameObject());
}

// --- manager

void AnimalBubbleManager::ShowBubble(engine::Transform* target, const BubbleData& data) {
    if (!target) return;
    // A bubble that is gone went with its animal: what was kept for that animal is stale.
    if (auto it = showing.find(target); it != showing.end() && !it->second) Forget(target);
    // Queued even when nothing is showing, since ShowNext takes its data from the front of the
    // queue. Three calls for an idle animal show the first at once and leave two waiting.
    queues[target].push_back(data);
    if (!showing.count(target)) ShowNext(target);
}

AnimalTopBubbleItem* AnimalBubbleManager::Showing(engine::Transform* target) const {
    auto it = showing.find(target);
    // Null covers two cases: no entry for the animal, or an entry whose bubble object is gone.
    return it == showing.end() ? nullptr : it->second.Get();
}

// Uses `target` only as a map key and never reads through it, so it also works for an animal that
// no longer exists. The bubble vanishes at once, without the shrink of HideCurrent.
void AnimalBubbleManager::Forget(engine::Transform* target) {
    queues.erase(target);
    auto it = showing.find(target);
    if (it == showing.end()) return;
    engine::Ref<AnimalTopBubbleItem> item = it->second;
    showing.erase(it);
    if (!item) return;
    // Kept for reuse under the manager, away from the animal.
    item->Clear();
    item->GetGameObject()->SetActive(false);
    item->GetTransform()->SetParent(GetTransform(), false);
    freeItems.push_back(item.Get());
}

void AnimalBubbleManager::ShowNext(engine::Transform* target) {
    // The old bubble leaves first, which also removes its `showing` entry; the new entry is
    // written at the end, once an item has been set up.
    HideCurrent(target);
    auto q = queues.find(target);
    if (q == queues.end() || q->second.empty()) {
        showing.erase(target);
        return;
    }
    BubbleData data = std::move(q->second.front());
    q->second.pop_front();
    AnimalTopBubbleItem* item = TakeItem();
    if (!item) {
        showing.erase(target);
        return;
    }
    // Parented before Init, so that Init sets the world position with the animal already as
    // parent.
    item->GetTransform()->SetParent(target, false);
    item->Init(data, target, [self = engine::Ref<AnimalBubbleManager>(this)](engine::Transform* t) {
        if (self) self->ShowNext(t);
    });
    item->GetTransform()->SetLocalScale({0, 0, 0});
    tw::DOScale(item->GetTransform(), {1, 1, 1}, kScaleTime);
    showing[target] = engine::Ref<AnimalTopBubbleItem>(item);
}

void AnimalBubbleManager::HideCurrent(engine::Transform* target) {
    auto it = showing.find(target);
    if (it == showing.end()) return;
    AnimalTopBubbleItem* item = it->second.Get();
    // The entry goes before the shrink starts, so the shrinking bubble no longer counts as the
    // animal's current one.
    showing.erase(it);
    if (!item) return;
    item->Clear();
    // The item joins the free list only when the shrink ends. During those 0.3 s the next bubble
    // therefore uses another object, and one animal can carry two.
    tw::DOScale(item->GetTransform(), {0, 0, 0}, kScaleTime)
        ->OnComplete([self = engine::Ref<AnimalBubbleManager>(this), ref = engine::Ref<AnimalTopBubbleItem>(item)] {
            if (!self || !ref) return;
            ref->GetGameObject()->SetActive(false);
            ref->GetTransform()->SetParent(self->GetTransform(), false);
            self->freeItems.push_back(ref.Get());
        });
}

AnimalTopBubbleItem* AnimalBubbleManager::TakeItem() {
    while (!freeItems.empty()) {
        engine::Ref<AnimalTopBubbleItem> item(freeItems.front());
        freeItems.pop_front();
        if (!item) continue;
        item->GetGameObject()->SetActive(true);
        return item.Get();
    }
    // Only the built-in template is registered on demand. A different `itemPath` has to be
    // registered beforehand, or the caller gets null and shows nothing.
    if (itemPath == AnimalTopBubbleItem::kTemplate && !engine::Template::IsRegistered(itemPath))
        AnimalTopBubbleItem::RegisterTemplate();
    if (!engine::Template::IsRegistered(itemPath)) {
        engine::Log::Error("AnimalBubbleManager: no bubble template " + itemPath);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(itemPath, GetTransform());
    auto* item = go->GetComponent<AnimalTopBubbleItem>();
    if (!item) engine::Log::Error("AnimalBubbleManager: " + itemPath + " has no bubble");
    return item;
}
