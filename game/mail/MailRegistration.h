#pragma once
// Hands the spine the mailbox's pushes; called once by the start-up.

void RegisterMail();
