#pragma once
// The clan search field: placeholder, search control pressable only with text, cancel control
// shown only with text. A search starts only on the search control; emptying the text after a
// search tells the owner once.
#include <functional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

class SearchBar : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::InputField> inputGuildNameField;
    engine::Ref<engine::GameObject> inputPlaceHolder;
    engine::Ref<engine::ui::Text> placeholderText;
    engine::Ref<engine::GameObject> cancelSearchButton;
    engine::Ref<engine::GameObject> searchButton;

    std::function<void(const std::string&)> OnSearch;
    std::function<void()> OnSearchCleared;

    void Init(const std::string& placeholder);
    void ClearText();
    void OnSearchClick();
    void OnValueChanged(const std::string& text);
    bool SearchPressable() const { return searchPressable_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Listen();
    void SetPressable(bool pressable);
    bool searched_ = false;
    bool notifyClear_ = true;
    bool searchPressable_ = false;
    bool listening_ = false;
    engine::Delegate<void(const std::string&)> onSelect_, onDeselect_, onChange_;
};
