#pragma once
// The login screens the login sequence drives: splash page, login-failure, message and login
// group dialogs. Least form: each records what it was asked to show (the views replace it).
#include <functional>
#include <string>
#include <vector>

struct CommonMsgContext {
    std::string Title;
    std::string Message;
    std::string ConfirmText;
    std::string CancelText;
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;
    bool ShowCloseButton = false;
};

class DialogUtil {
public:
    static inline int closeAllCount = 0;
    // Dialogs open now (the recorders count every shown dialog until CloseAll).
    static bool IsAnyVisible() { return openCount > 0; }
    static void CloseAll() {
        ++closeAllCount;
        openCount = 0;
    }
    static inline int openCount = 0;
};

class SplashPage {
public:
    static inline bool visible = true;
    static inline int progress = 0;
    static inline std::vector<int> history;
    static void ShowAgain() {
        visible = true;
        progress = 0;
    }
    // Moves the bar forward only.
    static void SetProgress(int percent) {
        if (percent <= progress) return;
        progress = percent;
        history.push_back(percent);
    }
    static void Finish() {
        progress = 100;
        visible = false;
    }
};

class LoginFailDialog {
public:
    static inline std::vector<CommonMsgContext> shown;
    static void Show(CommonMsgContext context) {
        ++DialogUtil::openCount;
        shown.push_back(std::move(context));
    }
};

class CommonMsgDialog {
public:
    static inline std::vector<CommonMsgContext> shown;
    static void Show(CommonMsgContext context) {
        ++DialogUtil::openCount;
        shown.push_back(std::move(context));
    }
};

class LoginGroupDialog {
public:
    static inline int shown = 0;
    static void Show() {
        ++DialogUtil::openCount;
        ++shown;
    }
};

