#pragma once
// Base of list item views: the row shown (Index, Data) and the click callback, connected to the
// object's button when the component starts.
#include <any>
#include <cstdint>
#include <functional>
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class ClickableListItem : public engine::Behaviour {
public:
    ClickableListItem() = default;
    ClickableListItem(const ClickableListItem& o)
        : engine::Behaviour(o), Index(o.Index), Data(o.Data), OnListItemClicked(o.OnListItemClicked) {}

    int32_t Index = 0;
    std::any Data;
    std::function<void(int32_t, const std::any&)> OnListItemClicked;

    engine::ui::RectTransform* LayoutRect() { return engine::ui::RectTransform::Of(GetGameObject()); }
    // The button on the same object, looked up at first use.
    engine::ui::Button* GetButton();

    void Start() override;
    void OnClick();

private:
    engine::Ref<engine::ui::Button> button_;
    bool looked_ = false;
};
