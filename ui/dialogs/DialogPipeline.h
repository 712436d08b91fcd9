#pragma once
// How dialogs are made, opened, closed and which camera renders them.
#include <functional>
#include <string>
#include <string_view>

#include "ui/dialogs/Dialog.h"

namespace engine {
class Camera;
}

class IDialogPipeline {
public:
    virtual ~IDialogPipeline() = default;
    virtual engine::Camera* GetRenderCamera() = 0;
    // A new dialog instance, or null.
    virtual DialogBase* LoadDialog(std::string_view dialogName) = 0;
    virtual void OpenDialog(DialogBase* dialog) = 0;
    virtual void CloseDialog(DialogBase* dialog) = 0;
};

// Templates named "Dialog/" + name; the dialog's IDialogOpenWidget plays its opening; closing
// destroys the dialog's object.
class DefaultDialogPipeline : public IDialogPipeline {
public:
    std::function<engine::Camera*()> GetUICameraFunc;

    engine::Camera* GetRenderCamera() override;
    DialogBase* LoadDialog(std::string_view dialogName) override;
    void OpenDialog(DialogBase* dialog) override;
    void CloseDialog(DialogBase* dialog) override;

    // The first enabled camera (in the engine's order) whose object is on the named layer.
    static engine::Camera* FindUICameraByLayer(std::string_view layerName);
};
