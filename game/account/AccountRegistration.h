#pragma once
// Hands the spine the account's sign-in, logout, deletion and login choice; called once by the start-up.

void RegisterAccount();

// The component types the packaged login choice and e-mail login name.
void RegisterAccountDialogTypes();
