/*
 * Loads the phone's dialogs, keeps them in order and moves the focus between them. Showing a name
 * removes an earlier dialog of that name, then Create loads, places and initialises a copy, and
 * Push takes the focus from the old top before Raise enters and opens the new one. Remove runs the
 * other way: the entry goes, the dialog beneath is restored, and then the removed one is closed.
 * Dialog callbacks may destroy dialogs, so weak handles are checked between the steps.
 */
#include "game/phone/PhoneDialogStack.h"

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/SceneCameraManager.h"
#include "ui/dialogs/Dialog.h"

namespace {

std::string CloneName(const std::string& name) { return name + "(Clone)"; }

}  // namespace

engine::Camera* PhoneDialogPipeline::GetRenderCamera() {
    SceneCameraManager* cameras = SceneCameraManager::Instance();
    return cameras ? cameras->WorldCamera() : nullptr;
}

DialogBase* PhoneDialogPipeline::LoadDialog(std::string_view dialogName) {
    // A dialog written as data is read from its packaged file when first asked for.
    const std::string path = "Dialog/" + std::string(dialogName);
    if (!engine::Template::IsRegistered(path)) engine::TemplateData::RegisterPackaged(path);
    DialogBase* dialog = DefaultDialogPipeline::LoadDialog(dialogName);
    // FindByType compares this exact name: "MailBoxDialog" is stored and looked up as
    // "MailBoxDialog(Clone)".
    if (dialog) dialog->GetGameObject()->SetName(CloneName(std::string(dialogName)));
    return dialog;
}

DialogBase* PhoneDialogStack::ShowWithContext(const std::string& name, std::shared_ptr<DialogContext> context, int32_t option) {
    // With `open` set, an earlier dialog of the same name is not removed and no focus moves; the
    // result is only recorded.
    if (open) {
        DialogBase* dialog = open(name, option);
        if (!dialog) {
            engine::Log::Warning("phone: no dialog " + name + " to open");
            return nullptr;
        }
        dialogs.emplace_back(dialog);
        if (context) dialog->ShowWithContext(std::move(context));
        return dialog;
    }
    if (DialogBase* earlier = FindByType(name)) Remove(earlier);
    DialogBase* dialog = Create(name, option);
    if (!dialog) {
        engine::Log::Error("engine log -> no find dialog => " + name);
        return nullptr;
    }
    // Showing with a context runs the dialog's own code, which may destroy it; the caller then
    // gets null instead of a dangling pointer.
    engine::Ref<DialogBase> alive(dialog);
    dialog->ShowWithContext(std::move(context));
    return alive ? dialog : nullptr;
}

DialogBase* PhoneDialogStack::Create(const std::string& name, int32_t option) {
    DialogBase* dialog = pipeline.LoadDialog(name);
    if (!dialog) {
        engine::Log::Error("no find dialog => " + name);
        return nullptr;
    }
    engine::Transform* t = dialog->GetGameObject()->GetTransform();
    if (engine::Transform* parent = container ? container() : nullptr) t->SetParent(parent, false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion::identity);
    if (auto* rect = dialog->GetGameObject()->GetComponent<engine::ui::RectTransform>()) rect->sizeDelta = {kWidth, kHeight};
    dialog->Init(pipeline.GetRenderCamera());
    // Stored before Push, because a later Push reads it from the top dialog to decide whether that
    // one loses the focus.
    dialog->showOption = static_cast<DialogShowOption>(option);
    Push(dialog, option);
    return dialog;
}

// An ignoreQueue dialog is neither entered nor opened here. For the others the old top loses the
// focus first, and the option decides whether it is also replaced or hidden; a kToast causes
// neither.
void PhoneDialogStack::Push(DialogBase* dialog, int32_t option) {
    const auto shown = static_cast<DialogShowOption>(option);
    if (shown == DialogShowOption::ignoreQueue || !dialog) return;
    engine::Ref<DialogBase> self(dialog);
    DialogBase* top = Top();
    if (top && top->showOption != DialogShowOption::ignoreQueue) {
        top->LoseFocus();
        if (shown == DialogShowOption::kReplaceCurrent)
            top->OnReplace();
        else if (shown == DialogShowOption::kStack)
            top->OnHide();
    }
    // The old top's callbacks may have destroyed the new dialog, so it is checked again before it
    // is entered.
    if (!self) return;
    Raise(dialog);
    if (self) dialog->RestoreFocus();
}

// A dialog new to the stack is entered before Open, since PhoneDialog::Open asks Holds to pick the
// stack's pipeline. One already there moves to the end and is restored, not opened again: raising
// A in [A, B, C] gives [B, C, A].
void PhoneDialogStack::Raise(DialogBase* dialog) {
    const int index = FindFromTop([dialog](DialogBase* d) { return d == dialog; });
    if (index < 0) {
        dialogs.emplace_back(dialog);
        dialog->Open();
    } else {
        dialogs.erase(dialogs.begin() + index);
        dialogs.emplace_back(dialog);
        dialog->OnRestore();
    }
}

void PhoneDialogStack::Remove(DialogBase* dialog) {
    for (auto it = dialogs.begin(); it != dialogs.end(); ++it)
        if (it->Get() == dialog) {
            dialogs.erase(it);
            break;
        }
    // The entry is already gone, so the dialog beneath gets the focus back before the removed one
    // is closed. A dialog that was not on the stack is closed all the same.
    RestoreTop();
    pipeline.CloseDialog(dialog);
}

DialogBase* PhoneDialogStack::Top() const { return dialogs.empty() ? nullptr : dialogs.back().Get(); }

void PhoneDialogStack::RestoreTop() {
    DialogBase* top = Top();
    if (!top) return;
    engine::Ref<DialogBase> keep(top);
    top->OnRestore();
    if (keep) top->RestoreFocus();
}

// Scanning downwards keeps the indices valid: erasing an entry shifts only those above it, which
// were already visited. Destroyed entries below the match stay for a later scan.
int PhoneDialogStack::FindFromTop(const std::function<bool(DialogBase*)>& predicate) {
    for (int i = static_cast<int>(dialogs.size()) - 1; i >= 0; --i) {
        // The predicate is outside code and may shorten the list, so the index is checked against
        // the current size.
        if (i >= static_cast<int>(dialogs.size())) continue;
        if (!dialogs[i]) {
            dialogs.erase(dialogs.begin() + i);
            continue;
        }
        if (predicate(dialogs[i].Get())) return i;
    }
    return -1;
}

DialogBase* PhoneDialogStack::FindByType(const std::string& name) const {
    const std::string object = CloneName(name);
    for (const auto& d : dialogs)
        if (d && d->GetGameObject()->Name() == object) return d.Get();
    return nullptr;
}

bool PhoneDialogStack::Holds(const DialogBase* dialog) const {
    for (const auto& d : dialogs)
        if (d.Get() == dialog) return true;
    return false;
}
