#pragma once
// Interface items made from one template and kept for reuse: a view takes the items it shows,
// the rest wait hidden for the next showing. Nothing is made before the first take. An item
// destroyed from outside is dropped and made again when needed. Main thread only.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

template <class T>
class UiItemPool {
public:
    // Makes one item under a parent (null: none could be made).
    using Factory = std::function<T*(engine::Transform* parent)>;

    UiItemPool() = default;
    explicit UiItemPool(Factory make) : make_(std::move(make)) {}
    // Copies of a template: its copy's T, added when the copy has none.
    explicit UiItemPool(engine::Template original)
        : make_([original = std::move(original)](engine::Transform* parent) -> T* {
              engine::GameObject* go = engine::Instantiate(original, parent);
              if (T* item = go->template GetComponent<T>()) return item;
              return go->template AddComponent<T>();
          }) {}
    // Copies of a registered template; an unregistered name, or a copy without a T, falls back to
    // `fallback` when given, else to a T added to the copy.
    explicit UiItemPool(std::string templateName, Factory fallback = nullptr)
        : make_([name = std::move(templateName), fallback = std::move(fallback)](engine::Transform* parent) -> T* {
              if (!engine::Template::IsRegistered(name)) return fallback ? fallback(parent) : nullptr;
              engine::GameObject* go = engine::Instantiate(name, parent);
              if (T* item = go->template GetComponent<T>()) return item;
              if (!fallback) return go->template AddComponent<T>();
              engine::DestroyImmediate(go);
              return fallback(parent);
          }) {}

    // The next item under `parent`, made or reused, shown; null when none can be made.
    T* Take(engine::Transform* parent) {
        DropDestroyed();
        if (taken_ == items_.size()) {
            T* made = make_ ? make_(parent) : nullptr;
            if (!made) return nullptr;
            items_.emplace_back(made);
        }
        T* item = items_[taken_++].Get();
        if (item->GetTransform()->Parent() != parent) item->GetTransform()->SetParent(parent, false);
        item->GetGameObject()->SetActive(true);
        return item;
    }
    // Exactly `n` items under `parent` (fewer only when the factory fails), the rest hidden;
    // the items in order.
    std::vector<T*> TakeMany(size_t n, engine::Transform* parent) {
        HideAll();
        std::vector<T*> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (T* item = Take(parent)) out.push_back(item);
        return out;
    }
    // Hides every item; the next take starts again at the first.
    void HideAll() {
        DropDestroyed();
        for (auto& item : items_) item->GetGameObject()->SetActive(false);
        taken_ = 0;
    }
    // Destroys every item the pool made and empties it.
    void DestroyAll() {
        std::vector<engine::Ref<T>> all = std::move(items_);
        items_.clear();
        taken_ = 0;
        for (auto& item : all)
            if (T* t = item.Get()) engine::Destroy(t->GetGameObject());
    }
    // The items taken since the last HideAll, TakeMany or DestroyAll, in order.
    std::vector<T*> Taken() const {
        std::vector<T*> out;
        for (size_t i = 0; i < taken_ && i < items_.size(); ++i)
            if (T* t = items_[i].Get()) out.push_back(t);
        return out;
    }
    size_t TakenCount() const { return taken_; }
    // Every item made and still alive, taken or not.
    size_t Count() const {
        return size_t(std::count_if(items_.begin(), items_.end(), [](const engine::Ref<T>& r) { return bool(r); }));
    }

private:
    void DropDestroyed() {
        size_t takenAlive = 0;
        for (size_t i = 0; i < taken_ && i < items_.size(); ++i)
            if (items_[i]) ++takenAlive;
        std::erase_if(items_, [](const engine::Ref<T>& r) { return !r; });
        taken_ = takenAlive;
    }

    Factory make_;
    std::vector<engine::Ref<T>> items_;
    size_t taken_ = 0;
};
