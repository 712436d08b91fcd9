#pragma once
// One pending friend or clan application.
#include <cstdint>

#include "model/SocialMail.h"
#include "social/user/LocalUser.h"

struct ApplicationPlayerViewModel {
    Com::Vantor::SocialSdk::LocalUser FromUser;
    Core::Model::Social::LocalUserEx FromUserEx;
    int32_t HandleResult = 0;  // as stored; 0 while unhandled
};
