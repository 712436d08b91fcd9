#pragma once
// A list of options (languages, clan verification kinds) to pick one from: `OptionPanel` builds
// the rows, the current option marked; a pick of another option hands its code to the caller,
// a pick of the current one does nothing. `OptionDialog` and the phone's `LanguagePhone` show a
// panel and close after the caller's action.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class ScrollRect;
class Text;
struct Sprite;
}  // namespace engine::ui

struct OptionEntry {
    std::string Code;
    std::string Name;
};

// The choices of an option list; OnSelect runs only for an entry other than Selected.
struct OptionContext : DialogContext {
    std::string Selected;
    std::vector<OptionEntry> Entries;
    std::function<void(const std::string& code)> OnSelect;
};

struct OptionItemData {
    OptionEntry Entry;
    std::function<bool(const std::string& code)> IsSelected;
};

class OptionDialogContext : public DialogContext {
public:
    std::string Title;
    OptionContext Options;
};

// One row: sprites[0] when its option is the current one, else sprites[1], and the name.
class OptionDialogItem : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Common/OptionDialogItem";
    static void RegisterTemplate();

    engine::Ref<engine::ui::Image> image;
    std::vector<std::shared_ptr<engine::ui::Sprite>> sprites;
    engine::Ref<engine::ui::Text> text;
    std::function<void(const std::string& code)> onClick;

    void Bind(const OptionItemData& data);
    // The row's button.
    void OnClick();
    bool ShowsSelected() const { return selected_; }

private:
    OptionItemData data_;
    bool selected_ = false;
};

class OptionPanel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Template itemTemplate;

    // A panel with its scroll view under `root`, rows from OptionDialogItem's template.
    static OptionPanel* Build(engine::GameObject& root);

    // Rows for the options in order; rows of an earlier list are reused, extra ones hidden.
    void Init(OptionContext data);
    const OptionContext& Data() const { return data_; }
    // What a click on the row of `code` does.
    void OnRowClick(const std::string& code);
    // The rows shown, in order.
    std::vector<OptionDialogItem*> ShownRows() const;

private:
    OptionContext data_;
    std::vector<engine::Ref<OptionDialogItem>> rows_;
    size_t shown_ = 0;
};

class OptionDialog : public Dialog<OptionDialogContext> {
public:
    static constexpr const char* kTemplate = "Dialog/OptionDialog";
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<OptionPanel> languagePanel;

    static OptionDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    void Show() override;
};
