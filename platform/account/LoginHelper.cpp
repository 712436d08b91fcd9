#include "platform/account/LoginHelper.h"

namespace {
std::shared_ptr<LoginUserInfo>& Current() {
    static std::shared_ptr<LoginUserInfo> info;
    return info;
}
}  // namespace

int32_t LoginHelper::GetUserId() { return Current() ? Current()->userId : 0; }

bool LoginHelper::IsSelf(int32_t userId) { return Current() && Current()->userId == userId; }

std::shared_ptr<LoginUserInfo> LoginHelper::GetLoginUserInfo() { return Current(); }

void LoginHelper::SaveUserInfo(std::shared_ptr<LoginUserInfo> info) { Current() = std::move(info); }
