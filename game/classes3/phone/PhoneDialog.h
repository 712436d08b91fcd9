#pragma once
// The base of the dialogs shown on the phone's screen; the phone hands its back (home) button to
// the dialog that has the focus. Least form: the back button closes the dialog.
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
    ~PhoneDialog() override;

private:
    void OnAppBtn(const struct AppBtnEvt&) { OnAppBackButton(); }
};
