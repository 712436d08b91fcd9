/*
 * Builds and runs a pick-one list in three layers: a row, a scrolling panel and a dialog around
 * the panel. The data goes down from OptionDialog::Show through OptionPanel::Init to each row's
 * Bind. A click comes back up from the row's onClick to OnRowClick, which drops a pick of the
 * current option, and then to the OnSelect that the dialog has wrapped so that it also closes. The
 * panel keeps its rows between lists and reuses them.
 */
#include "game/kit/ui/OptionDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kRowHeight = 100.0f;

// Creates a child that already has a RectTransform, which the builders below rely on; a null
// parent gives a node without one.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

// ---- OptionDialogItem ----

void OptionDialogItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {600, kRowHeight};
        auto* item = root.AddComponent<OptionDialogItem>();
        item->image = engine::Ref<engine::ui::Image>(root.AddComponent<engine::ui::Image>());
        // Two sprites, because Bind changes the picture only when it has both: the first for the
        // current option, the second for the rest.
        item->sprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        item->text = engine::Ref<engine::ui::Text>(Node("Text", &root)->AddComponent<engine::ui::Text>());
    });
}

void OptionDialogItem::Bind(const OptionItemData& data) {
    data_ = data;
    // Evaluated once per Bind, so the mark does not follow a later change of the selection;
    // without a predicate the row counts as not selected.
    selected_ = data.IsSelected && data.IsSelected(data.Entry.Code);
    if (auto* i = image.Get(); i && sprites.size() >= 2) i->sprite = sprites[selected_ ? 0 : 1];
    if (auto* t = text.Get()) t->text = data.Entry.Name;
}

void OptionDialogItem::OnClick() {
    if (onClick) onClick(data_.Entry.Code);
}

// ---- OptionPanel ----

OptionPanel* OptionPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<OptionPanel>();
    engine::GameObject* scrollObject = Node("Scroll", &root);
    auto* scroll = scrollObject->AddComponent<engine::ui::ScrollRect>();
    engine::GameObject* viewport = Node("Viewport", scrollObject);
    scroll->viewport = engine::ui::RectTransform::Of(viewport);
    scroll->viewport->sizeDelta = {600, 800};
    engine::GameObject* content = Node("Content", viewport);
    auto* contentRect = engine::ui::RectTransform::Of(content);
    // Anchors and pivot all sit at the top left, so the content hangs from the viewport's top
    // corner and grows downwards as rows are added.
    contentRect->anchorMin = contentRect->anchorMax = {0, 1};
    contentRect->pivot = {0, 1};
    content->AddComponent<engine::ui::VerticalLayoutGroup>();
    scroll->content = contentRect;
    panel->scrollRect = engine::Ref<engine::ui::ScrollRect>(scroll);
    // Registered on demand, since the Get below needs the row template to exist.
    if (!engine::Template::IsRegistered(OptionDialogItem::kTemplate)) OptionDialogItem::RegisterTemplate();
    panel->itemTemplate = engine::Template::Get(OptionDialogItem::kTemplate);
    return panel;
}

void OptionPanel::Init(OptionContext data) {
    // Stored before the rows are bound, because their predicate compares against data_.Selected.
    data_ = std::move(data);
    auto* scroll = scrollRect.Get();
    engine::Transform* parent = scroll && scroll->content ? scroll->content->GetTransform() : GetTransform();
    shown_ = 0;
    for (const OptionEntry& entry : data_.Entries) {
        // True only when every kept row is in use. Going from three entries to five reuses three
        // rows and creates two; going back to three creates none.
        if (shown_ == rows_.size()) {
            engine::GameObject* go = itemTemplate.IsValid() ? engine::Instantiate(itemTemplate, parent) : nullptr;
            auto* row = go ? go->GetComponent<OptionDialogItem>() : nullptr;
            if (!row) {
                engine::Log::Warning("options: no row template");
                // The entries left over get no rows, but the loop below still hides any surplus.
                break;
            }
            rows_.emplace_back(row);
        }
        OptionDialogItem* row = rows_[shown_++].Get();
        if (!row) continue;
        row->GetGameObject()->SetActive(true);
        // Set again on each Init; the handler captures the panel, not the entry, and the row
        // passes its own code.
        row->onClick = [this](const std::string& code) { OnRowClick(code); };
        row->Bind({entry, [this](const std::string& code) { return code == data_.Selected; }});
    }
    // Rows past the new count are hidden, not destroyed: after five entries, a list of three
    // leaves rows 3 and 4 inactive for later.
    for (size_t i = shown_; i < rows_.size(); ++i)
        if (auto* row = rows_[i].Get()) row->GetGameObject()->SetActive(false);
}

// Selected is not changed here, so the mark stays on the old option until the owner calls Init
// with a new selection.
void OptionPanel::OnRowClick(const std::string& code) {
    if (code == data_.Selected) return;
    if (data_.OnSelect) data_.OnSelect(code);
}

std::vector<OptionDialogItem*> OptionPanel::ShownRows() const {
    std::vector<OptionDialogItem*> out;
    // Goes by shown_ and not by the size of rows_, which also counts hidden rows from a longer
    // list.
    for (size_t i = 0; i < shown_ && i < rows_.size(); ++i)
        if (auto* row = rows_[i].Get()) out.push_back(row);
    return out;
}

// ---- OptionDialog ----

OptionDialog* OptionDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<OptionDialog>();
    dialog->titleText = engine::Ref<engine::ui::Text>(Node("Title", &root)->AddComponent<engine::ui::Text>());
    dialog->languagePanel = engine::Ref<OptionPanel>(OptionPanel::Build(*Node("Options", &root)));
    return dialog;
}

void OptionDialog::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void OptionDialog::Show() {
    if (!dialogContext) return;
    if (auto* t = titleText.Get()) t->text = dialogContext->Title;
    // Works on a copy, so the wrapper below goes into the copy and the context keeps the caller's
    // own OnSelect; a second Show would not wrap it twice.
    OptionContext data = dialogContext->Options;
    // The caller's action first, then this dialog closes.
    data.OnSelect = [this, select = std::move(data.OnSelect)](const std::string& code) {
        if (select) select(code);
        Close();
    };
    if (auto* panel = languagePanel.Get()) panel->Init(std::move(data));
}
