#pragma once
// The base of the dialogs shown on the phone's screen; the phone hands its back (home) button to
// the dialog that has the focus; the back button closes the dialog unless the dialog says otherwise.
#include <string>

#include "ui/dialogs/Dialog.h"

// A dialog came to the front of the phone's screen (its object's name).
struct PhoneDialogShownEvt {
    std::string name;
};

class PhoneDialog : public Dialog<> {
public:
    // The phone's back button while this dialog has the focus.
    virtual void OnAppBackButton() { Close(); }
    // Tells the screen which dialog is in front and makes this one the only taker of the home
    // button.
    void AnnounceShown();
    // On the phone's stack: takes the focus back, opens through the stack's pipeline and closes
    // by leaving the stack (destroyed). A phone dialog shown by the general dialog kit keeps the
    // kit's opening and closing.
    void RestoreFocus() override { AnnounceShown(); }
    void Open() override;
    void Close() override;
    ~PhoneDialog() override;

private:
    void OnAppBtn(const struct AppBtnEvt&) { OnAppBackButton(); }
};
