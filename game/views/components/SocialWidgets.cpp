/*
 * Puts a user's nickname or a given name into the text; the name is kept even without a text.
 */
#include "game/views/components/SocialWidgets.h"

#include "engine/ui/Text.h"
#include "social/user/LocalUser.h"

void UserNameText::SetUser(const Com::Vantor::SocialSdk::LocalUser& user) { SetName(user.Nickname); }

void UserNameText::SetName(const std::string& name) {
    name_ = name;
    if (auto* t = text.Get()) t->text = name;
}
