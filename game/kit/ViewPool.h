#pragma once
// Copies of a view made on demand under a parent: Activate(n) keeps exactly the first n active,
// in order, and never destroys one.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Transform;
}

template <class T>
class ViewPool {
public:
    using Factory = std::function<T*(engine::Transform* parent)>;

    ViewPool() = default;
    ViewPool(engine::Transform* parent, Factory make) : parent_(parent), make_(std::move(make)) {}

    void Activate(size_t n) {
        while (items_.size() < n && make_) items_.push_back(make_(parent_));
        for (size_t i = 0; i < items_.size(); ++i) items_[i]->GetGameObject()->SetActive(i < n);
        active_ = std::min(n, items_.size());
    }
    size_t Active() const { return active_; }
    size_t Made() const { return items_.size(); }
    T* operator[](size_t i) const { return items_[i]; }

private:
    engine::Transform* parent_ = nullptr;
    Factory make_;
    std::vector<T*> items_;
    size_t active_ = 0;
};
