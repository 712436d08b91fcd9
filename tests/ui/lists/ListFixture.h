/*
 * Builds the lists that the scroll, edit and paging tests run on, and records what happens to
 * them. A test calls MakeList, sets _Params.ItemPrefab to the "ListItem" template and ticks once,
 * so that the view exists before items are set. Each bind then goes through SetViewsHolderData,
 * which writes the model to the ItemView on the item's root, while clicks on the item's button
 * raise the fixture's counter.
 */
#pragma once
// A list of 500 x 1000 whose items (100 high) carry an AnimatedButton over their whole area.
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "ui/UiFixture.h"
#include "ui/lists/OSAListBase.h"
#include "ui/widgets/AnimatedButton.h"

namespace listtest {

// The item's view: remembers what it shows.
class ItemView : public engine::Behaviour {
public:
    int value = -1;
    int binds = 0;
};

using Holder = OSAListViewHolder<ItemView>;

class TestList : public OSAListBase<int, Holder> {
public:
    // An index bound again is listed again, so a test clears this first to see the binds of one
    // step.
    std::vector<int> bound;  // item indexes in bind order
    void SetViewsHolderData(Holder* h, const int& model) override {
        bound.push_back(h->ItemIndex);
        // The index is logged even for a holder without a cell; only the view's update is skipped.
        if (h->cell) {
            h->cell->value = model;
            ++h->cell->binds;
        }
    }
};

// The callbacks keep the raw pointer, so the counter must outlive every button made from the
// template.
inline void RegisterItemTemplate(int* buttonClicks) {
    engine::Template::Register("ListItem", [buttonClicks](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<ItemView>();
        auto* button = engine::GameObject::Create("Button", root.GetTransform());
        auto* rt = button->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        button->AddComponent<engine::ui::Image>();
        auto* b = button->AddComponent<Vantor::UI::Button::AnimatedButton>();
        b->m_onClick.AddListener([buttonClicks] { ++*buttonClicks; });
    });
}

class ListFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Set through the class, not an instance, so a value left by an earlier test would
        // otherwise carry over.
        Vantor::UI::Button::AnimatedButton::SetBlockInput(false);
        RegisterItemTemplate(&buttonClicks);
    }
    // The list object (adapter) with a viewport child stretched over it.
    template <class TList>
    TList* MakeList(engine::Vector2 size = {500, 1000}, engine::Vector2 pos = {0, 0}) {
        auto* go = engine::GameObject::Create("List", canvas_->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // Point anchors make sizeDelta the literal size, and pos counts from the canvas corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        auto* vpGo = engine::GameObject::Create("Viewport", go->GetTransform());
        auto* vp = vpGo->AddComponent<engine::ui::RectTransform>();
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        auto* list = go->AddComponent<TList>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        return list;
    }
    static std::vector<int> VisibleIndexes(engine::ui::list::ListView* l) {
        std::vector<int> out;
        for (int i = 0; i < l->VisibleItemsCount(); ++i) out.push_back(l->GetBaseItemViewsHolder(i)->ItemIndex);
        return out;
    }
    // Both ends are included: Range(0, 9) has ten entries, and from > to gives none.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    }
    int buttonClicks = 0;
};

}  // namespace listtest
