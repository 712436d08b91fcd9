#pragma once
// The capture draw's dialog: it opens its panel when shown; closing it takes the 3D content away
// and asks the home screen for the prosperity tip. Main thread only.
#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

class CaptureGachaPanel;

struct CaptureGachaContext : DialogContext {};

class CaptureGachaDialog : public Dialog<CaptureGachaContext> {
public:
    engine::Ref<CaptureGachaPanel> capturePanel;

    void Close() override;
    void OnCloseClick() { Close(); }
    // The rates of the rare draws.
    void ShowRate();

protected:
    void Show() override;
};
