/*
 * Ties the search field's events to its buttons and placeholder. Text changes pass through
 * OnValueChanged, which sets all three controls from whether the text is empty, while select and
 * deselect affect just the placeholder. A click sets searched_, and the next empty text resets it,
 * which is how the owner hears of a cleared search once.
 */
#include "game/social/ui/SearchBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"

void SearchBar::Start() { Listen(); }

void SearchBar::Listen() {
    auto* field = inputGuildNameField.Get();
    // Start and Init both call this, in either order; the flag keeps the handlers from being added
    // twice.
    if (listening_ || !field) return;
    listening_ = true;
    onSelect_ = decltype(onSelect_)([this](const std::string&) {
        if (auto* p = inputPlaceHolder.Get()) EngineKit::SetActiveVirtual(p, false);
    });
    onDeselect_ = decltype(onDeselect_)([this](const std::string& text) {
        if (auto* p = inputPlaceHolder.Get()) EngineKit::SetActiveVirtual(p, text.empty());
    });
    onChange_ = decltype(onChange_)([this](const std::string& text) { OnValueChanged(text); });
    field->onSelect.Add(onSelect_);
    field->onDeselect.Add(onDeselect_);
    field->onValueChanged.Add(onChange_);
}

void SearchBar::OnDestroy() {
    auto* field = inputGuildNameField.Get();
    if (!listening_ || !field) return;
    field->onSelect.Remove(onSelect_);
    field->onDeselect.Remove(onDeselect_);
    field->onValueChanged.Remove(onChange_);
    listening_ = false;
}

void SearchBar::SetPressable(bool pressable) {
    searchPressable_ = pressable;
    if (auto* b = searchButton.Get())
        if (auto* button = b->GetComponent<engine::ui::Button>()) button->interactable = pressable;
}

void SearchBar::Init(const std::string& placeholder) {
    Listen();
    if (auto* t = placeholderText.Get()) t->text = placeholder;
    SetPressable(false);
    if (auto* c = cancelSearchButton.Get()) EngineKit::SetActiveVirtual(c, false);
}

void SearchBar::ClearText() {
    // Off for the length of this call, so an owner that clears the field itself gets no
    // OnSearchCleared, although searched_ is still reset.
    notifyClear_ = false;
    if (auto* field = inputGuildNameField.Get()) {
        // An already empty field has no change to report, so the handler is run directly to bring
        // the controls in line.
        if (field->text().empty()) OnValueChanged({});
        else field->SetText("");
    }
    notifyClear_ = true;
}

void SearchBar::OnSearchClick() {
    if (!searchPressable_) return;
    searched_ = true;
    if (OnSearch) OnSearch(inputGuildNameField ? inputGuildNameField->text() : std::string());
}

void SearchBar::OnValueChanged(const std::string& text) {
    const bool empty = text.empty();
    SetPressable(!empty);
    if (auto* c = cancelSearchButton.Get()) EngineKit::SetActiveVirtual(c, !empty);
    if (auto* p = inputPlaceHolder.Get()) EngineKit::SetActiveVirtual(p, empty);
    if (empty && searched_) {
        searched_ = false;
        if (notifyClear_ && OnSearchCleared) OnSearchCleared();
    }
}
