/*
 * Shows the language options as a phone page and closes it once the player has picked one. The
 * context is stored in its own type before the base class shows the page, and Show then hands a
 * changed copy of its options to the panel.
 */
#include "game/settings/ui/LanguagePhone.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

LanguagePhone* LanguagePhone::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<LanguagePhone>();
    dialog->languagePanel = engine::Ref<OptionPanel>(OptionPanel::Build(*Node("Options", &root)));
    return dialog;
}

void LanguagePhone::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void LanguagePhone::ShowWithContext(std::shared_ptr<DialogContext> context) {
    // The cast shares ownership and must come before the move below empties the pointer. A context
    // of another type gives null, which Show reports.
    dialogContext = std::dynamic_pointer_cast<LanguagePhoneContext>(context);
    PhoneDialog::ShowWithContext(std::move(context));
}

void LanguagePhone::Show() {
    if (!dialogContext) {
        engine::Log::Warning("LanguagePhone: shown without its options");
        return;
    }
    // Works on a copy, so the context keeps the caller's own OnSelect and another Show does not
    // wrap it twice.
    OptionContext data = dialogContext->Options;
    data.OnSelect = [this, select = std::move(data.OnSelect)](const std::string& code) {
        // The caller's action runs before the page closes, and an empty one is skipped.
        if (select) select(code);
        Close();
    };
    if (auto* panel = languagePanel.Get()) panel->Init(std::move(data));
}
