#pragma once
// Dialogs: the modal windows of the client, stacked by DialogUtil.
//
// Dialog<> is the base of every dialog (the component on a dialog template's root); Dialog<T>
// adds a typed context (T derives from DialogContext) set by ShowWithContext. A dialog is owned
// by its scene object; DialogUtil keeps references only.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

enum class DialogShowOption : int32_t {
    kStack = 0,           // the top dialog loses focus and is hidden
    kReplaceCurrent = 1,  // the top dialog loses focus and is closed
    kToast = 2,           // the top dialog loses focus and stays visible
    ignoreQueue = 3,      // the new dialog stays out of the stack
};

// The base of every dialog context.
class DialogContext {
public:
    virtual ~DialogContext() = default;
    // Run after a Dialog<T> has closed; may be empty.
    std::function<void()> onCloseAction;
};

template <class T = void>
class Dialog;

// The base of every dialog.
template <>
class Dialog<void> : public engine::Behaviour {
public:
    DialogShowOption showOption = DialogShowOption::kStack;

    // Every dialog's close, with the closing dialog (class-wide).
    static engine::Event<Dialog<>*>& onDialogClosed();

    virtual void ShowWithContext(std::shared_ptr<DialogContext> context);
    virtual bool HandleBackEvent() { return true; }
    virtual bool Closable() { return true; }
    virtual void LoseFocus() {}
    virtual void RestoreFocus() {}
    // Deactivates / activates the dialog's object.
    virtual void OnHide();
    virtual void OnRestore();
    // DialogUtil::OpenDialog(this).
    virtual void Open();
    // Tells the closed-listeners, then takes the dialog off the stack and hands it to the
    // pipeline (which destroys it).
    virtual void Close();

    // Binds the dialog's canvas to the render camera when it has none.
    void Init(engine::Camera* camera);
    void OnReplace() { Close(); }

protected:
    virtual void Show() {}
};

using DialogBase = Dialog<>;

// A dialog with a typed context.
template <class T>
class Dialog : public Dialog<void> {
    static_assert(std::is_base_of_v<DialogContext, T>, "a dialog context derives from DialogContext");

public:
    // Set by ShowWithContext: the given context when it is a T, else empty.
    std::shared_ptr<T> dialogContext;

    void ShowWithContext(std::shared_ptr<DialogContext> context) override {
        dialogContext = std::dynamic_pointer_cast<T>(context);
        Dialog<void>::ShowWithContext(std::move(context));
    }
    // The base close, then the context's onCloseAction when set.
    void Close() override {
        auto context = dialogContext;
        Dialog<void>::Close();
        if (context && context->onCloseAction) context->onCloseAction();
    }
};

// A component of a dialog's object that plays its opening.
class IDialogOpenWidget {
public:
    virtual ~IDialogOpenWidget() = default;
    virtual void Show() = 0;
};

// Declared for the event bus; nothing publishes it.
struct EventDialogClose {};
