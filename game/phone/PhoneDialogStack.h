#pragma once
// The dialogs on the phone's screen: a stack of its own beside the general dialog kit's, loading
// "Dialog/<name>" into the phone screen's panel container. A dialog type shows at most once; a new
// dialog takes the focus from the one below (kStack hides it, kReplaceCurrent closes it, kToast
// leaves it visible); an ignoreQueue dialog stays out of the stack. Dialogs are matched by type
// name: the object of "Dialog/<name>" is called "<name>(Clone)".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/dialogs/DialogPipeline.h"

namespace engine {
class Transform;
}
class DialogContext;

class PhoneDialogPipeline : public DefaultDialogPipeline {
public:
    // The world camera of the scene's camera manager.
    engine::Camera* GetRenderCamera() override;
    // A copy of "Dialog/<name>" named "<name>(Clone)"; null without one.
    DialogBase* LoadDialog(std::string_view dialogName) override;
};

class PhoneDialogStack {
public:
    static constexpr float kWidth = 840, kHeight = 1480;

    // Bottom first; the last entry is the top.
    std::vector<engine::Ref<DialogBase>> dialogs;
    PhoneDialogPipeline pipeline;
    // When set, opens and shows a dialog by type name in place of the stack's own loading and
    // focus moves (features tested without the phone's screen); the stack records it and hands
    // it a context when there is one.
    std::function<DialogBase*(const std::string& name, int32_t option)> open;
    // Where new dialogs go: the phone screen's panel container while the screen is enabled; the
    // scene's root without one.
    std::function<engine::Transform*()> container;

    DialogBase* Show(const std::string& name, int32_t option) { return ShowWithContext(name, nullptr, option); }
    // Removes a dialog of that type first, creates the new one and shows it with the context;
    // null (logged) when there is no such dialog.
    DialogBase* ShowWithContext(const std::string& name, std::shared_ptr<DialogContext> context, int32_t option);
    DialogBase* Create(const std::string& name, int32_t option);
    void Push(DialogBase* dialog, int32_t option);
    void Raise(DialogBase* dialog);
    // Takes the dialog off the stack, gives the focus back to the new top and destroys it.
    void Remove(DialogBase* dialog);
    void Open(DialogBase* dialog) { pipeline.OpenDialog(dialog); }
    DialogBase* Top() const;
    void RestoreTop();
    // The index of the topmost entry the predicate holds for, dropping destroyed entries on the
    // way; -1 when none.
    int FindFromTop(const std::function<bool(DialogBase*)>& predicate);
    DialogBase* FindByType(const std::string& name) const;
    bool Contains(const std::string& name) const { return FindByType(name) != nullptr; }
    bool Holds(const DialogBase* dialog) const;
    // Forgets the entries; the dialogs go with the phone's screen.
    void Clear() { dialogs.clear(); }
};
