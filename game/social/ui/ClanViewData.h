#pragma once
// What the clan views share: the settings being edited, the show/hide life cycle of the clan
// panels, their dialog contexts and the clan order item records.
#include <functional>
#include <string>
#include <vector>

#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ClanDialogContexts.h"
#include "social/group/LocalGroup.h"
#include "ui/dialogs/Dialog.h"

struct ClanSettingData {
    std::string GroupName;
    std::string FaceURL;
    std::string Introduction;
    std::string Lang;
    int NeedVerification = 0;

    ClanSettingData& CopyFrom(const ClanSettingData& other) {
        *this = other;
        return *this;
    }
    // The fields of a stored clan (absent texts empty).
    static ClanSettingData FromGroup(const Com::Vantor::SocialSdk::LocalGroup& group);
};

// Show runs OnShown once per showing and Refresh always; Hide runs OnHidden once per showing and
// OnHide always; destroying a shown panel runs OnHidden.
class ClanPanelBase : public WrappedEngineBehaviour {
public:
    void Show();
    void Hide();
    bool shown() const { return shown_; }

    virtual void Init() {}
    virtual void Refresh() {}
    virtual void OnHide() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}

    void OnDestroy() override;

private:
    bool shown_ = false;
};

class ClanSettingContext : public DialogContext {
public:
    Com::Vantor::SocialSdk::LocalGroup Group;
};

class ClanHallContext : public DialogContext {};
class ClanRecContext : public DialogContext {};
class ClanMainContext : public DialogContext {};
class ClanOrderContext : public DialogContext {};
