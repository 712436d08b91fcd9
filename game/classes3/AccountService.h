#pragma once
// The game's facade of the account kit (least form: Startup).
class AccountService {
public:
    // Starts the account kit with the login and e-mail HTTP settings ("basic-info" and "appid"
    // headers from the platform bridge) and the device id.
    static void Startup();
};
