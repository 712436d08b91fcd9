#pragma once
// The base of the dialogs shown on the phone's screen; the phone hands its back (home) button to
// the dialog that has the focus. Least form: the back button closes the dialog.
#include "ui/dialogs/Dialog.h"

class PhoneDialog : public Dialog<> {
public:
    // The phone's back button while this dialog has the focus.
    virtual void OnAppBackButton() { Close(); }
};
