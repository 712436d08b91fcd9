#pragma once
// The hooks through which the account and the systems that send requests join the login, set once
// at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "proto/general_proto_msg.pb.h"

namespace Vantor::Framework::Account::Core::Defines {
struct LoginUserInfo;
}
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

// What the account and the domains that send requests hand the login, once at start-up.
struct LoginHooks {
    using Enqueue = std::function<void(ws_proto::Req)>;
    // The account's start (platform sign-in kits and stored identities), run by the launcher.
    std::function<void()> accountStartup;
    // The account sign-in: the signed-in user's record; null or an exception when it fails.
    std::function<engine::Task<std::shared_ptr<LoginUserInfo>>()> accountLogin;
    std::function<void(int32_t reason)> logout;
    std::function<engine::Task<bool>()> deleteAccount;
    // Opens the choice of login after a logout or a deletion.
    std::function<void()> showLoginGroup;
    // Each runs as a session ends (logout, account switch, deletion), in the order added: what a
    // domain keeps of the player goes with it, as it does when the Player ends.
    std::vector<std::function<void()>> sessionEnds;
    // Each is handed the request queue when the game connection is set up, in the order added.
    std::vector<std::function<void(const Enqueue&)>> requestSenders;

    static LoginHooks& Instance();
};
