#include "foundation/components/ClickableListItem.h"

#include "engine/core/Log.h"

engine::ui::Button* ClickableListItem::GetButton() {
    if (!looked_) {
        looked_ = true;
        button_ = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    }
    return button_.Get();
}

void ClickableListItem::Start() {
    if (engine::ui::Button* b = GetButton()) {
        b->onClick.Add(engine::Delegate<void()>(this, &ClickableListItem::OnClick));
    } else {
        engine::Log::Error("[ClickableListItem] object " + Name() + " has no Button component");
    }
}

void ClickableListItem::OnClick() {
    if (OnListItemClicked) {
        OnListItemClicked(Index, Data);
    } else {
        engine::Log::Warning("[ClickableListItem] OnListItemClicked has not been set on object " + Name());
    }
}
