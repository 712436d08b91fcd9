#pragma once
// The process-wide entry to the logged-in player's game-server connection: one WsGameConnection
// per login, its events turned into three listener slots (connection result, acknowledgements,
// pushed messages), sends after making sure the connection is up, and the server clock kept in
// step from the server's time replies.
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "proto/general_proto_msg.pb.h"

class WsGameConnection;
namespace Vantor::Framework::Account::Core::Defines {
struct LoginUserInfo;
}
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

class GameChannel {
public:
    static GameChannel& Instance();

    // A new connection for the login (nothing without one); an earlier one is not closed here.
    void Connect(const std::shared_ptr<LoginUserInfo>& loginInfo);
    void Close();
    bool IsConnected() const;
    void DispatchMessageQueue();
    engine::Task<bool> InsureConnect();
    engine::Task<void> Send(std::string bytes);

    const std::shared_ptr<WsGameConnection>& connection() const { return connection_; }
    std::function<void(bool)> onConnectResult;
    std::function<void(const ws_proto::Resp&)> onResponse;
    std::function<void(const ws_proto::GeneralMsgData&)> onPush;

    void OnResponse(const ws_proto::Resp& resp);
    void OnPush(const ws_proto::GeneralMsgData* message);

private:
    std::shared_ptr<WsGameConnection> connection_;
};
