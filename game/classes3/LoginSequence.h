#pragma once
// Takes the client from the splash screen into the game (least form: the splash bar's first
// stage and the connection teardown; the login itself is not built yet).
class LoginSequence {
public:
    static void StartLogin();
    static void RestartLogin();
};
