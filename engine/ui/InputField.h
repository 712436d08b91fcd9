#pragma once
// A text input: its text, a character limit, the change event (called when the text is set to a
// different value), focus and end-of-edit events, and (multi-line) a height that grows with the
// text.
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

    // Focus and editing: Select and Deselect fire their events on a change of focus; EndEdit
    // (the player's done key or a focus loss) fires onEndEdit with the text.
    Event<const std::string&> onSelect;
    Event<const std::string&> onDeselect;
    Event<const std::string&> onEndEdit;
    bool isFocused() const { return focused_; }
    // A field that is not interactable shows its text and takes no focus.
    bool interactable = true;
    void Select() {
        if (focused_ || !interactable) return;
        focused_ = true;
        onSelect.Invoke(text_);
    }
    void Deselect() {
        if (!focused_) return;
        focused_ = false;
        onEndEdit.Invoke(text_);
        onDeselect.Invoke(text_);
    }
    void EndEdit() { onEndEdit.Invoke(text_); }

    // A field of several lines grows with its text: lineHeight per line (a line every
    // charactersPerLine UTF-8 code points and at each newline), between minLines and maxLines.
    bool multiLine = false;
    float lineHeight = 40.0f;
    int32_t charactersPerLine = 24;
    int32_t minLines = 1;
    int32_t maxLines = 4;
    int32_t LineCount() const {
        if (!multiLine) return 1;
        int32_t lines = 1, run = 0;
        for (size_t i = 0; i < text_.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[i]);
            if (c == '\n') {
                ++lines;
                run = 0;
                continue;
            }
            if ((c & 0xC0) == 0x80) continue;
            if (charactersPerLine > 0 && run == charactersPerLine) {
                ++lines;
                run = 0;
            }
            ++run;
        }
        return lines < minLines ? minLines : (lines > maxLines ? maxLines : lines);
    }
    float Height() const { return static_cast<float>(LineCount()) * lineHeight; }

private:
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
