#pragma once
// The copies of one template that a panel shows as a list (cost rows, reward icons, slots):
// the first UsedCount() are in use, those behind them are switched off and wait to be shown
// again. Main thread only.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

template <class T>
class ViewInstanceList {
public:
    explicit ViewInstanceList(engine::Template original) : template_(std::move(original)) {}
    virtual ~ViewInstanceList() = default;

    int UsedCount() const { return used_; }
    int Count() const { return int(instances_.size()); }
    std::vector<T*> GetUsed() const {
        std::vector<T*> out;
        for (int i = 0; i < used_ && i < Count(); ++i) out.push_back(instances_[size_t(i)].Get());
        return out;
    }
    // Instances 0 .. count - 1 under `parent`, the rest switched off.
    std::vector<T*> Prepare(int count, engine::Transform* parent) {
        std::vector<T*> out;
        for (int i = 0; i < count; ++i) {
            used_ = std::max(used_, i + 1);
            out.push_back(Fetch(i, parent));
        }
        HideFrom(count);
        return out;
    }
    T* Next(engine::Transform* parent) { return Fetch(used_++, parent); }
    T* GetAt(int index, engine::Transform* parent) {
        used_ = std::max(used_, index + 1);
        return Fetch(index, parent);
    }
    // A used instance is switched off and moved to the end; an idle one is left as it is.
    virtual void Release(T* instance) {
        auto it = Find(instance);
        if (it == instances_.end() || it - instances_.begin() >= used_) return;
        engine::Ref<T> kept = *it;
        instances_.erase(it);
        if (T* t = kept.Get()) t->GetGameObject()->SetActive(false);
        instances_.push_back(kept);
        if (used_ > 0) --used_;
    }
    void HideAll() { HideFrom(0); }
    virtual void HideFrom(int count) {
        used_ = std::max(count, 0);
        for (size_t i = size_t(used_); i < instances_.size(); ++i)
            if (T* t = instances_[i].Get()) t->GetGameObject()->SetActive(false);
    }
    void Remove(T* instance) {
        auto it = Find(instance);
        if (it == instances_.end()) return;
        T* t = it->Get();
        instances_.erase(it);
        if (t) engine::DestroyImmediate(t->GetGameObject());
        if (used_ > 0) --used_;
    }
    void DestroyAll(bool lastFirst = false) {
        used_ = 0;
        std::vector<engine::Ref<T>> all = std::move(instances_);
        instances_.clear();
        if (lastFirst) std::reverse(all.begin(), all.end());
        for (auto& r : all)
            if (T* t = r.Get()) engine::DestroyImmediate(t->GetGameObject());
    }

protected:
    // The instance at `index` under `parent`, switched on; copies are made up to it.
    virtual T* Fetch(int index, engine::Transform* parent) {
        if (index < 0) return nullptr;
        if (size_t(index) < instances_.size()) {
            if (T* t = instances_[size_t(index)].Get()) t->GetTransform()->SetParent(parent, false);
        } else {
            while (instances_.size() <= size_t(index)) instances_.push_back(engine::Ref<T>(Make(parent)));
        }
        T* t = instances_[size_t(index)].Get();
        if (t) t->GetGameObject()->SetActive(true);
        return t;
    }

private:
    T* Make(engine::Transform* parent) {
        engine::GameObject* go = engine::Instantiate(template_, parent);
        if (!go) return nullptr;
        T* t = go->template GetComponent<T>();
        return t ? t : go->template AddComponent<T>();
    }
    typename std::vector<engine::Ref<T>>::iterator Find(T* instance) {
        return std::find_if(instances_.begin(), instances_.end(), [instance](const engine::Ref<T>& r) { return r.Get() == instance; });
    }

    engine::Template template_;
    std::vector<engine::Ref<T>> instances_;
    int used_ = 0;
};
