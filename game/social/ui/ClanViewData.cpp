/*
 * Copies a clan's stored settings into an editable struct and drives the panel hooks, with one
 * flag pairing each OnShown with a single OnHidden.
 */
#include "game/social/ui/ClanViewData.h"

ClanSettingData ClanSettingData::FromGroup(const Com::Vantor::SocialSdk::LocalGroup& group) {
    ClanSettingData data;
    data.GroupName = group.GroupName.value_or("");
    data.FaceURL = group.FaceURL.value_or("");
    data.Introduction = group.Introduction.value_or("");
    data.Lang = group.Lang.value_or("");
    data.NeedVerification = group.NeedVerification;
    return data;
}

void ClanPanelBase::Show() {
    if (!shown_) {
        // Set before the hook, so a nested Show from OnShown cannot run it twice.
        shown_ = true;
        OnShown();
    }
    Refresh();
}

void ClanPanelBase::Hide() {
    if (shown_) {
        shown_ = false;
        OnHidden();
    }
    OnHide();
}

void ClanPanelBase::OnDestroy() {
    if (!shown_) return;
    shown_ = false;
    OnHidden();
}
