#pragma once
// A row of tab buttons over their pages, matched by index: selecting an index gives that button
// its selected look and height and shows its page, hiding the others. Pages are shown and hidden
// through their canvas groups and never deactivated, so they keep running while hidden.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/ClickEvent.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine::ui

class TabButtonHub;

class TabButton : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<engine::ui::Text> defaultText;
    engine::Ref<engine::ui::Text> selectText;  // optional: without it the labels are left alone
    engine::Ref<TabButtonHub> _buttonHub;      // looked up on the parent when not set
    engine::ui::ClickEvent onInit;

    virtual void Init();
    // `index` is the hub's selected index, not the button's own.
    virtual void Select(float height, int index);
    virtual void Deselect(float height, int index);
    TabButtonHub* ButtonHub();

private:
    void Apply(bool selected, float height, int index);
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

class TabContent : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::ui::ClickEvent onInit, onSelect, onUnSelect;

    virtual void Init();
    virtual void Select();
    virtual void Deselect();
    bool Shown() const;
};

class TabButtonHub : public WrappedEngineBehaviour {
public:
    std::vector<engine::Ref<TabButton>> tabs;
    std::vector<engine::Ref<TabContent>> contents;
    // 0: the normal background, 1: the selected one.
    std::vector<std::shared_ptr<engine::ui::Sprite>> buttonSprites;
    float heightDefault = 0, heightSelected = 0;

    // Init of every button, then of every page.
    void Init();
    void Select(int index);
    void SelectButtons(int index);
    // An index outside the pages deselects all of them and keeps SelectedIndex.
    void SelectContents(int index);
    // Deselects the shown page; SelectedIndex keeps its value.
    void Exit();
    virtual std::shared_ptr<engine::ui::Sprite> GetButtonSprite(bool selected, int index) const;
    int SelectedIndex() const { return selected_; }

private:
    int selected_ = -1;
};
