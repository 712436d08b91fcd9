#pragma once
// The process-wide dialog facade: the dialog stack (last entry on top), one container object per
// scene name (surviving scene loads) under which the stacked dialogs hang, and the exchangeable
// pipeline. All on the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "foundation/kit/TypeName.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogPipeline.h"

namespace engine {
class GameObject;
}

class DialogUtil {
public:
    using StackHandler = engine::Delegate<void(DialogBase*, bool)>;

    static void Startup(std::shared_ptr<IDialogPipeline> pipeline);
    static IDialogPipeline* Pipeline();
    static void SetActiveScene(std::string scene);
    static const std::string& ActiveScene();

    // Loads "Dialog/" + (dialogName or T's class name without namespace), stacks it by `option`
    // and shows it with the context. Null (logged) when the template is missing or not a T.
    template <class T>
    static T* ShowDialog(std::shared_ptr<DialogContext> context, DialogShowOption option = DialogShowOption::kStack,
                         std::string_view dialogName = {}) {
        std::string name(dialogName.empty() ? std::string_view(kit::SimpleTypeName<T>()) : dialogName);
        DialogBase* dialog = DoLoadDialog(name, option);
        T* typed = dialog ? dynamic_cast<T*>(dialog) : nullptr;
        if (!typed) {
            engine::Log::Error("engine log -> no find dialog => " + name);
            return nullptr;
        }
        typed->ShowWithContext(std::move(context));
        return typed;
    }
    template <class T>
    static DialogBase* ShowDialog(DialogShowOption option = DialogShowOption::kStack, std::string_view dialogName = {}) {
        return ShowDialog<T>(nullptr, option, dialogName);
    }

    // Closes the topmost dialog whose class is exactly T.
    template <class T>
    static void CloseDialog() {
        CloseTopmostOfType(typeid(T));
    }
    // The stack side of closing: off the stack, the new top restored, listeners, pipeline.
    static void CloseDialog(DialogBase* dialog);
    static void OpenDialog(DialogBase* dialog);

    // Some live entry has exactly this class. Destroyed entries are purged on the way.
    static bool IsDialogShowing(const std::type_info& type);
    template <class T>
    static bool IsDialogShowing() {
        return IsDialogShowing(typeid(T));
    }
    // A live dialog is in the stack (hidden ones count). Destroyed entries are purged.
    static bool HasVisibleDialog();
    static DialogBase* GetTopMostDialog();
    // The live stack, bottom to top.
    static std::vector<DialogBase*> Stack();
    // The container of a scene name, or null.
    static engine::GameObject* Container(std::string_view scene);

    static void HidePrevious();
    static void ShowPreviousDialog();
    static void CloseAll();
    static void Destroy();
    static void ReloadDomain();
    // The back key: false with an empty stack; else closes the top when it lets itself and
    // answers true.
    static bool ProcessEscapeRequest();

    static void RegisterEventDialogStackOperation(StackHandler handler);
    static void UnregisterEventDialogStackOperation(StackHandler handler);

private:
    static DialogBase* DoLoadDialog(const std::string& dialogName, DialogShowOption option);
    static void DoAddAction(DialogBase* dialog, DialogShowOption option);
    static void AppendToDialogQueue(DialogBase* dialog);
    static void PopTopDialog();
    static void ClearContainers();
    static void CloseTopmostOfType(const std::type_info& type);
    template <class Pred>
    static int FindIndex(Pred pred);
};
