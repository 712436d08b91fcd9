#pragma once
// Hands the spine the mailbox's pushes; called once by the start-up.

void RegisterMail();

// Hands the phone the mailbox dialog, built in code; called once by the start-up.
void RegisterMailViews();
