#pragma once
// A single-line text input: its text, a character limit, and the change event (called when the
// text is set to a different value).
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class InputField : public Behaviour {
public:
    int32_t characterLimit = 0;  // 0: no limit (in UTF-8 bytes here: inputs are ASCII codes and addresses)
    Event<const std::string&> onValueChanged;

    const std::string& text() const { return text_; }
    void SetText(std::string_view value) {
        std::string next(value);
        if (characterLimit > 0 && next.size() > static_cast<size_t>(characterLimit)) next.resize(static_cast<size_t>(characterLimit));
        if (next == text_) return;
        text_ = std::move(next);
        onValueChanged.Invoke(text_);
    }

private:
    std::string text_;
};

}  // namespace engine::ui
