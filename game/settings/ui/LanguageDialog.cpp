/*
 * Builds a language chooser from nodes made in code and carries the player's pick to the
 * localization. The toggles do not switch the language themselves: each one's listener writes its
 * code to selectedCode, and only a confirm acts on that. The toggle template has to be fetched
 * before the toggles are made, which is why Build does both in that order. Showing and closing
 * work as a pair around the close button's listener.
 */
#include "game/settings/ui/LanguageDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/ui/SplashPage.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// The first text under the toggle's object.
engine::ui::Text* ChildText(engine::GameObject& toggle) {
    // Looks at direct children only and returns null if none has a text; the toggle's label is
    // then left unset.
    engine::Transform* t = toggle.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (auto* text = t->GetChild(i)->GetGameObject()->GetComponent<engine::ui::Text>()) return text;
    return nullptr;
}
}  // namespace

LanguageDialog* LanguageDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<LanguageDialog>();
    dialog->closeButton = engine::Ref<engine::ui::Button>(Node("Close", root)->AddComponent<engine::ui::Button>());
    engine::GameObject* content = Node("Content", root);
    content->AddComponent<engine::ui::ToggleGroup>();
    dialog->content = engine::Ref<engine::GameObject>(content);
    if (!engine::Template::IsRegistered(kToggleTemplate))
        engine::Template::Register(kToggleTemplate, [](engine::GameObject& toggle) {
            toggle.GetOrAddComponent<engine::ui::RectTransform>();
            toggle.AddComponent<engine::ui::Toggle>();
            Node("Label", toggle)->AddComponent<engine::ui::Text>();
        });
    dialog->toggleButton = engine::Template::Get(kToggleTemplate);
    dialog->MakeToggles();
    return dialog;
}

void LanguageDialog::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

// Needs content and toggleButton to be set already. Without either it logs a warning and leaves
// toggles_ as it was.
void LanguageDialog::MakeToggles() {
    engine::GameObject* parent = content.Get();
    auto* group = parent ? parent->GetComponent<engine::ui::ToggleGroup>() : nullptr;
    if (!parent || !toggleButton.IsValid()) {
        engine::Log::Warning("language dialog: no toggle template or content");
        return;
    }
    const std::string current = engine::Localization::CurrentLanguage();
    for (const auto& language : engine::Localization::Languages()) {
        engine::GameObject* go = engine::Instantiate(toggleButton, parent->GetTransform());
        auto* toggle = go ? go->GetComponent<engine::ui::Toggle>() : nullptr;
        if (!toggle) continue;
        if (auto* text = ChildText(*go)) text->text = language.name;
        toggle->SetGroup(group);
        // The code is captured by value because the loop's language reference ends with the loop.
        // Turning a toggle off is ignored, so selectedCode keeps the last code switched on.
        toggle->onValueChanged.Add([this, code = language.code](bool on) {
            if (on) selectedCode = code;
        });
        toggles_.emplace_back(toggle);
        // Comes after the listener is added, so a change raised here can still reach selectedCode.
        if (language.code == current) toggle->SetIsOn(true);
    }
}

void LanguageDialog::Show() {
    // A second Show without a Close between them must not add the listener twice.
    if (closeBound_) return;
    if (auto* button = closeButton.Get()) {
        onClose_ = decltype(onClose_)([this] { Close(); });
        button->onClick.Add(onClose_);
        closeBound_ = true;
    }
}

void LanguageDialog::Close() {
    if (closeBound_) {
        // Removes the same delegate that Show stored in onClose_, then clears the flag so that a
        // later Show can bind again.
        if (auto* button = closeButton.Get()) button->onClick.Remove(onClose_);
        closeBound_ = false;
    }
    Dialog<>::Close();
}

void LanguageDialog::OnConfirmClick() {
    // No pick, or the language already in use: return with the dialog still open.
    if (selectedCode.empty() || selectedCode == engine::Localization::CurrentLanguage()) return;
    if (engine::Localization::HasLanguage(selectedCode)) {
        engine::Localization::SetLanguage(selectedCode);
    } else {
        engine::Log::Info("language dialog: no language " + selectedCode);
    }
    if (auto* splash = SplashPage::Instance()) splash->ShowAgain();
    DialogUtil::CloseAll();
}
