#pragma once
// Clan creation and settings: the edited settings, their validation (name and introduction
// lengths in 16-bit units within the configured bounds, no sensitive word), the creation cost
// (the first short asset is offered for exactly its lack and nothing is sent) and the create and
// save requests. The server decides the creation and takes the cost.
#include <cstdint>
#include <functional>
#include <string>

#include "game/classes2/views/ClanViewData.h"
#include "ui/dialogs/Dialog.h"

class ClanSettingView {
public:
    ClanSettingData Source;
    ClanSettingData Edited;
    void Init(const ClanSettingData& model);
    // Toasts what is wrong and returns false, else true.
    bool Validate() const;
    static int32_t Utf16Length(const std::string& text);
};

class ClanCreateDialog : public Dialog<> {
public:
    ClanSettingView settingView;
    // The held amount of an asset and the fill-up offer; the item storage and the quick fill-up
    // unless replaced.
    std::function<int64_t(int32_t joinId)> ownedCount;
    std::function<void(int32_t joinId, int64_t missing)> fillUp;

    // "..." names, a random default face (empty without faces), the current language, the first
    // join condition (0 without one).
    static ClanSettingData CreateDefaultSettings();
    // Returns whether the create request was sent.
    bool OnCreateClick();

protected:
    void Show() override;
};

class ClanSettingDialog : public Dialog<ClanSettingContext> {
public:
    ClanSettingView settingView;
    static ClanSettingData CreateSettings(const Com::Vantor::SocialSdk::LocalGroup& group);
    // Returns whether the change was sent.
    bool OnConfirmClick();

protected:
    void Show() override;
};
