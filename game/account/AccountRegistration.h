#pragma once
// Hands the spine the account's sign-in, logout, deletion and login choice; called once by the start-up.

void RegisterAccount();
