// The player record's loginInfo: the account kit's current login, read on every call (never stored).
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"

namespace Core::Model::Base {

Vantor::Framework::Account::Core::Defines::UserInfoRef UserData::loginInfo() const {
    return Vantor::Framework::Account::Core::LoginHelper::GetLoginUserInfo();
}

}  // namespace Core::Model::Base
