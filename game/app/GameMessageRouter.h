#pragma once
// Every pushed game message: first the player's data follows it (a change list, or a whole
// record for "UserDataSyncAll"), then the fixed push routing table, then the handlers subscribed
// to its event, in order of subscription. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "proto/general_proto_msg.pb.h"

class PushRouter;

namespace Core::Model::Base {
struct UserData;
}

class GameMessageRouter {
public:
    using Handler = std::function<void(const ws_proto::GeneralMsgData&)>;
    static constexpr const char* kUserDataSyncAll = "UserDataSyncAll";

    static GameMessageRouter& Instance();
    GameMessageRouter();
    ~GameMessageRouter();

    // A fresh routing table, no subscriptions.
    void Init();
    bool Initialized() const { return pushRouter_ != nullptr; }
    // Counts the Inits: a subscriber made once sees by it that its subscription is gone.
    uint64_t Generation() const { return generation_; }
    // Returns the subscription's id, the key of Unsubscribe (a handler may be subscribed twice).
    uint64_t Subscribe(std::string_view eventName, Handler handler);
    void Unsubscribe(std::string_view eventName, uint64_t subscriptionId);
    // Applies the data, routes, notifies. A message whose change list or record does not decode
    // is logged with its event and skipped; a failing handler is logged and the rest still run.
    void OnMessage(const ws_proto::GeneralMsgData& message);

    // The record the changes apply to: GameData's unless set (tests, benchmarks).
    void SetTarget(std::shared_ptr<Core::Model::Base::UserData> target) { target_ = std::move(target); }

private:
    Core::Model::Base::UserData& Target();
    void ApplySync(const ws_proto::GeneralMsgData& message);
    void ApplyDataChanges(const std::string& bytes);
    void ReplaceUserData(const ws_proto::GeneralMsgData& message);
    void NotifySubscribers(const ws_proto::GeneralMsgData& message);

    std::unique_ptr<PushRouter> pushRouter_;
    // Event names looked up as given (no string made per call).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    // Shared with a running notification, which holds the handlers it started with.
    std::unordered_map<std::string, std::vector<std::pair<uint64_t, std::shared_ptr<const Handler>>>, NameHash,
                       std::equal_to<>>
        subscribers_;
    // One list of handlers per notification running (nested ones routed from a handler), kept
    // with their capacity for the next messages.
    std::deque<std::vector<std::shared_ptr<const Handler>>> running_;
    size_t depth_ = 0;
    uint64_t nextId_ = 0;
    uint64_t generation_ = 0;
    std::shared_ptr<Core::Model::Base::UserData> target_;
};
