#pragma once
// RecyclingList<T>: shows a long list of rows in a scroll view with item views only for the rows
// that are visible, taken from and given back to an ObjectPool. The content holds one placeholder
// per row (sized like the item template), laid out by the content's layout group; a visible row's
// view is its placeholder's only child. A scroll step costs in proportion to the rows that come
// into or leave view, not to the row count.
// Main thread only.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/ClickableListItem.h"
#include "foundation/components/ObjectPool.h"

template <class T>
class RecyclingListItem : public ClickableListItem {
public:
    // Once, when the pool has just made the view.
    virtual void Initialize(const T& value) = 0;
    // Each time the view is given a row.
    virtual void Bind(const T& value) = 0;
    // When the view goes back to the pool.
    virtual void Release() = 0;
};

template <class T>
class RecyclingList {
public:
    using Item = RecyclingListItem<T>;

    RecyclingList(std::vector<T> data, Item* itemTemplate, engine::ui::RectTransform* content,
                  engine::ui::ScrollRect* scrollView)
        : data_(std::move(data)),
          itemTemplate_(itemTemplate),
          content_(content),
          scrollView_(scrollView),
          pool_(std::make_unique<ObjectPool>(itemTemplate->GetGameObject(), 0,
                                             ObjectPool::CreatePoolContainer(content->GetTransform(), "pool_container"),
                                             PoolHideMode::Deactivate)) {}
    ~RecyclingList() {
        if (scrollView_) scrollView_->onValueChanged.Remove(Listener());
    }
    RecyclingList(const RecyclingList&) = delete;
    RecyclingList& operator=(const RecyclingList&) = delete;

    std::function<void(Item*)> OnItemCreated;
    std::function<void(const T&)> OnItemClicked;

    void Setup() {
        scrollView_->onValueChanged.Remove(Listener());
        scrollView_->onValueChanged.Add(Listener());
        CreatePlaceholders();
        Reset();
    }
    void SetData(std::vector<T> data) {
        data_ = std::move(data);
        CreatePlaceholders();
        Reset();
    }
    void Refresh() {
        for (int32_t i = firstVisible_; i <= lastVisible_ && i < static_cast<int32_t>(placeholders_.size()); ++i)
            if (i >= 0 && i < RowCount())
                if (Item* view = ViewAt(i)) view->Bind(data_[static_cast<size_t>(i)]);
    }

    const std::vector<T>& data() const { return data_; }
    const std::vector<engine::ui::RectTransform*>& placeholders() const { return placeholders_; }
    int32_t firstVisibleIndex() const { return firstVisible_; }
    int32_t lastVisibleIndex() const { return lastVisible_; }
    ObjectPool& pool() { return *pool_; }

    // The scroll listener.
    void OnScroll(engine::Vector2 /*position*/) {
        const int32_t n = RowCount();
        if (n == 0) return;
        const int32_t oldFirst = firstVisible_, oldLast = lastVisible_;
        while (firstVisible_ <= lastVisible_ && firstVisible_ < n && !IsVisible(firstVisible_)) {
            GiveBack(firstVisible_);
            ++firstVisible_;
        }
        while (lastVisible_ >= firstVisible_ && lastVisible_ >= 0 && lastVisible_ < n && !IsVisible(lastVisible_)) {
            GiveBack(lastVisible_);
            --lastVisible_;
        }
        if (firstVisible_ > lastVisible_) {
            int32_t start = oldFirst < n ? oldFirst : oldLast;
            start = std::clamp(start, 0, n - 1);
            int32_t found = start;
            if (content_->anchoredPosition.y > -placeholders_[static_cast<size_t>(start)]->anchoredPosition.y) {
                for (int32_t i = start; i < n; ++i)
                    if (IsVisible(i)) {
                        found = i;
                        break;
                    }
            } else {
                for (int32_t i = start; i >= 0; --i)
                    if (IsVisible(i)) {
                        found = i;
                        break;
                    }
            }
            firstVisible_ = lastVisible_ = found;
            if (firstVisible_ >= n) firstVisible_ = n - 1;
        }
        firstVisible_ = Extend(firstVisible_, -1);
        lastVisible_ = Extend(firstVisible_, +1);
    }

    bool IsVisible(int32_t i) const {
        const engine::ui::RectTransform* p = placeholders_[static_cast<size_t>(i)];
        const engine::Vector2 pos = p->anchoredPosition, size = p->rect().size();
        const engine::Vector2 c = content_->anchoredPosition;
        const engine::Vector2 v = scrollView_->viewport ? scrollView_->viewport->rect().size() : engine::Vector2{};
        bool visible = true;
        if (scrollView_->vertical) visible = visible && (-pos.y - size.y / 2 < c.y + v.y) && (c.y < size.y / 2 - pos.y);
        if (scrollView_->horizontal)
            visible = visible && (-pos.x - size.x / 2 < c.x) && (size.x / 2 - pos.x > c.x - v.x);
        return visible;
    }

private:
    engine::Delegate<void(engine::Vector2)> Listener() { return {this, &RecyclingList::OnScroll}; }
    int32_t RowCount() const { return static_cast<int32_t>(data_.size()); }

    Item* ViewAt(int32_t i) const {
        engine::Transform* t = placeholders_[static_cast<size_t>(i)]->GetTransform();
        if (t->ChildCount() != 1) return nullptr;
        return t->GetChild(0)->GetGameObject()->template GetComponent<Item>();
    }
    void GiveBack(int32_t i) {
        engine::Transform* t = placeholders_[static_cast<size_t>(i)]->GetTransform();
        if (t->ChildCount() != 1) return;
        engine::GameObject* child = t->GetChild(0)->GetGameObject();
        Item* view = child->template GetComponent<Item>();
        ObjectPool::ReturnToPool(child);
        if (view) view->Release();
    }

    void CreatePlaceholders() {
        const int32_t n = RowCount();
        const int32_t keep = std::min<int32_t>(n, static_cast<int32_t>(placeholders_.size()));
        for (int32_t i = 0; i < keep; ++i) placeholders_[static_cast<size_t>(i)]->GetGameObject()->SetActive(true);
        engine::Vector2 size = itemTemplate_->LayoutRect()->rect().size();
        if (size.x == 0 || size.y == 0) size = engine::Vector2{size.x, 100.0f};
        while (static_cast<int32_t>(placeholders_.size()) < n) {
            engine::GameObject* go = engine::GameObject::Create("list_item");
            go->SetLayer(5);
            go->GetTransform()->SetParent(content_->GetTransform(), false);
            auto* rect = engine::ui::RectTransform::Of(go);
            rect->sizeDelta = size;
            placeholders_.push_back(rect);
        }
        for (size_t i = static_cast<size_t>(n); i < placeholders_.size(); ++i)
            placeholders_[i]->GetGameObject()->SetActive(false);
    }

    void Reset() {
        for (size_t i = 0; i < placeholders_.size(); ++i) GiveBack(static_cast<int32_t>(i));
        engine::ui::LayoutGroups::RebuildImmediate(content_);
        firstVisible_ = 0;
        lastVisible_ = Extend(0, +1);
    }

    int32_t Extend(int32_t start, int32_t step) {
        const int32_t n = RowCount();
        int32_t last = start;
        bool seen = false;
        for (int32_t i = start; i >= 0 && i < n; i += step) {
            if (IsVisible(i)) {
                if (placeholders_[static_cast<size_t>(i)]->GetTransform()->ChildCount() == 0) BindRow(i);
                last = i;
                seen = true;
            } else if (seen) {
                break;
            }
        }
        return last;
    }

    void BindRow(int32_t i) {
        bool isNew = false;
        Item* view = pool_->template GetObject<Item>(placeholders_[static_cast<size_t>(i)]->GetTransform(), &isNew);
        if (!view) return;
        const T& row = data_[static_cast<size_t>(i)];
        view->Index = i;
        if (OnItemClicked) {
            view->Data = row;
            view->OnListItemClicked = [this](int32_t, const std::any& d) { OnItemClicked(std::any_cast<const T&>(d)); };
        }
        if (isNew) {
            if (OnItemCreated) OnItemCreated(view);
            view->Initialize(row);
        }
        view->Bind(row);
    }

    std::vector<T> data_;
    Item* itemTemplate_;
    engine::ui::RectTransform* content_;
    engine::ui::ScrollRect* scrollView_;
    std::unique_ptr<ObjectPool> pool_;
    std::vector<engine::ui::RectTransform*> placeholders_;
    int32_t firstVisible_ = 0;
    int32_t lastVisible_ = 0;
};
