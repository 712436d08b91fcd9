/*
 * Switches between tabs by passing one selected index to a row of buttons and to a list of pages.
 * The hub drives both lists: buttons change label, background and height, while pages fire events
 * and toggle their canvas group. Buttons reach back to the hub for their background sprite. The
 * two lists are walked separately, so their lengths may differ and null entries are skipped.
 */
#include "game/kit/ui/TabButtonHub.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"

// ---- TabButton ----

void TabButton::Init() { onInit.Invoke(); }

// The hub found on the parent is cached; while none is found, each call looks again. Null when
// there is no parent or the parent has no hub.
TabButtonHub* TabButton::ButtonHub() {
    if (auto* hub = _buttonHub.Get()) return hub;
    if (auto* parent = SceneNode()->Parent())
        _buttonHub = engine::Ref<TabButtonHub>(parent->GetGameObject()->GetComponent<TabButtonHub>());
    return _buttonHub.Get();
}

void TabButton::Select(float height, int index) { Apply(true, height, index); }

void TabButton::Deselect(float height, int index) { Apply(false, height, index); }

void TabButton::Apply(bool selected, float height, int index) {
    if (auto* label = selectText.Get()) {
        // The two labels swap by alpha, so both objects stay active.
        label->color.a = selected ? 1.0f : 0.0f;
        if (auto* plain = defaultText.Get()) plain->color.a = selected ? 0.0f : 1.0f;
    }
    if (auto* bg = bgImage.Get())
        if (auto* hub = ButtonHub()) bg->sprite = hub->GetButtonSprite(selected, index);
    // Looked up on first use, then kept for later calls.
    if (!rectTransform) rectTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(SceneObject()));
    if (auto* rect = rectTransform.Get()) rect->SetSizeWithCurrentAnchors({rect->sizeDelta.x, height});
}

// ---- TabContent ----

void TabContent::Init() { onInit.Invoke(); }

void TabContent::Select() {
    // Handlers run before the canvas group is activated, so they can fill the page first.
    onSelect.Invoke();
    if (auto* group = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(group, true);
}

void TabContent::Deselect() {
    onUnSelect.Invoke();
    if (auto* group = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(group, false);
}

// A page without a canvas group counts as not shown.
bool TabContent::Shown() const {
    const auto* group = canvasGroup.Get();
    return group && EngineKit::IsCanvasGroupActive(group);
}

// ---- TabButtonHub ----

void TabButtonHub::Init() {
    for (auto& tab : tabs)
        if (auto* t = tab.Get()) t->Init();
    for (auto& content : contents)
        if (auto* c = content.Get()) c->Init();
}

void TabButtonHub::Select(int index) {
    SelectButtons(index);
    SelectContents(index);
}

void TabButtonHub::SelectButtons(int index) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* tab = tabs[i].Get();
        if (!tab) continue;
        // Both calls pass the hub's selected index, so a button cannot learn its own position from
        // it.
        if (int(i) == index) tab->Select(heightSelected, index);
        else tab->Deselect(heightDefault, index);
    }
}

// Pages are visited in list order, so going from page 2 to page 0 fires page 0's onSelect before
// page 2's onUnSelect. Every other page gets onUnSelect, even one that was not showing.
void TabButtonHub::SelectContents(int index) {
    for (size_t i = 0; i < contents.size(); ++i) {
        auto* content = contents[i].Get();
        if (!content) continue;
        if (int(i) == index) {
            content->Select();
            // Set only once a page was really selected, so an index whose entry is null leaves the
            // old value.
            selected_ = index;
        } else {
            content->Deselect();
        }
    }
}

void TabButtonHub::Exit() {
    // Covers both the initial -1 and a list that has shrunk since the selection.
    if (selected_ < 0 || size_t(selected_) >= contents.size()) return;
    if (auto* content = contents[size_t(selected_)].Get()) content->Deselect();
}

// The base version ignores the index; an override can use it to give tabs different backgrounds.
// Too short a sprite list yields null.
std::shared_ptr<engine::ui::Sprite> TabButtonHub::GetButtonSprite(bool selected, int /*index*/) const {
    const size_t at = selected ? 1 : 0;
    return at < buttonSprites.size() ? buttonSprites[at] : nullptr;
}
