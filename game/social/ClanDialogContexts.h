#pragma once
// The contexts of the clan dialogs that other domains' screens open by name.
#include <string>

#include "social/group/LocalGroup.h"
#include "ui/dialogs/Dialog.h"

// The clan detail dialog's context: the clan shown, with its join action.
class ClanDetailContext : public DialogContext {
public:
    Com::Vantor::SocialSdk::LocalGroup group;
};

// The clan application dialog's context: the clan whose applications are listed.
class ClanApplicationContext : public DialogContext {
public:
    std::string GroupId;
};
