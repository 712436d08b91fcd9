/*
 * Applies a server message to the player's data first, then gives it to the push router and last
 * to the handlers subscribed to its event name, so both see the updated data. Init has to run
 * before OnMessage, which otherwise throws. A message that does not decode goes no further, while
 * a failing change entry, push route or handler is logged and the rest carries on.
 */
#include "game/classes3/connection/GameMessageRouter.h"

#include <exception>
#include <span>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/classes3/rules/PushRouter.h"
#include "game/classes3/services/GameData.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/protocol/dataSync.pb.h"

using Core::Model::Base::UserData;
using Vantor::DataSync::Observables::DataSyncObservableExecutor;
using Vantor::Observables::Runtime::PropertyObserver;

namespace {
// Change events stay suppressed for one message's change list, whatever leaves it.
struct SuppressScope {
    SuppressScope() { PropertyObserver::SuppressEvent(true); }
    ~SuppressScope() { PropertyObserver::SuppressEvent(false); }
};
}  // namespace

GameMessageRouter& GameMessageRouter::Instance() {
    static GameMessageRouter router;
    return router;
}

// Defaulted here, where PushRouter's definition is included, since its owning pointer needs the
// full type to destroy it.
GameMessageRouter::GameMessageRouter() = default;
GameMessageRouter::~GameMessageRouter() = default;

void GameMessageRouter::Init() {
    pushRouter_ = std::make_unique<PushRouter>();
    // A second Init drops the existing subscriptions, so subscribe after it. The id counter is not
    // reset, so an old id cannot match a newer subscription.
    subscribers_.clear();
}

uint64_t GameMessageRouter::Subscribe(const std::string& eventName, Handler handler) {
    const uint64_t id = ++nextId_;
    subscribers_[eventName].emplace_back(id, std::move(handler));
    return id;
}

// Needs the event name the handler was subscribed under; an unknown name or id does nothing, so a
// repeated call has no effect.
void GameMessageRouter::Unsubscribe(const std::string& eventName, uint64_t subscriptionId) {
    auto it = subscribers_.find(eventName);
    if (it == subscribers_.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h)
        if (h->first == subscriptionId) {
            list.erase(h);
            return;
        }
}

// The data that changes are written to: target_ when it is set, else the game's shared user data.
UserData& GameMessageRouter::Target() { return target_ ? *target_ : GameData::User(); }

void GameMessageRouter::OnMessage(const ws_proto::GeneralMsgData& message) {
    if (!pushRouter_) throw engine::InvalidOperationException("GameMessageRouter.Init has not run");
    try {
        // Only a failure of a whole payload gets out of this call, as single changes are caught
        // inside ApplyDataChanges. Changes applied before a failing full replacement stay applied.
        ApplySync(message);
    } catch (const std::exception& e) {
        engine::Log::Error("message " + message.event() + " skipped: its data does not decode: " + e.what());
        return;
    }
    try {
        pushRouter_->Dispatch(message);
    } catch (const std::exception& e) {
        engine::Log::Error("push routing of " + message.event() + " failed: " + e.what());
    }
    NotifySubscribers(message);
}

void GameMessageRouter::ApplySync(const ws_proto::GeneralMsgData& message) {
    // When a message carries both, the full replacement runs last and its values win.
    if (!message.datachange().empty()) ApplyDataChanges(message.datachange());
    if (message.event() == kUserDataSyncAll) ReplaceUserData(message);
}

void GameMessageRouter::ApplyDataChanges(const std::string& bytes) {
    protocol::UserDataSync sync;
    if (!sync.ParseFromString(bytes)) throw engine::FormatException("dataChange is not a UserDataSync");
    UserData& user = Target();
    // Begins only after the bytes have parsed and ends with this method, so events are on again
    // when routing and handlers run.
    SuppressScope suppress;
    for (const auto& item : sync.data_change_list()) {
        // Caught per entry, so one bad change does not stop those after it.
        try {
            const auto* value = reinterpret_cast<const uint8_t*>(item.value().data());
            DataSyncObservableExecutor::ExecuteSync(user, item.pattern(), std::span<const uint8_t>(value, item.value().size()),
                                                    item.is_delete());
        } catch (const std::exception& e) {
            engine::Log::Error("data change " + item.pattern() + " not applied: " + e.what());
        }
    }
}

void GameMessageRouter::ReplaceUserData(const ws_proto::GeneralMsgData& message) {
    const auto* data = reinterpret_cast<const uint8_t*>(message.data().data());
    // Decoded into a separate object, so a failure here leaves the current data untouched.
    UserData fresh = engine::MessagePackSerializer::Deserialize<UserData>(std::span<const uint8_t>(data, message.data().size()));
    UserData& user = Target();
    // Assigned field by field into the existing object, so references to it stay valid. A field
    // not listed here keeps its old value after a full sync.
    user.baseData = fresh.baseData;
    user.buff = fresh.buff;
    user.effect = fresh.effect;
    user.outputData = fresh.outputData;
    user.moduleGuide = fresh.moduleGuide;
    user.home = fresh.home;
    user.advertise = fresh.advertise;
    user.animal = fresh.animal;
    user.prosperityData = fresh.prosperityData;
    user.exposureData = fresh.exposureData;
    user.guildData = fresh.guildData;
    user.socialData = fresh.socialData;
    user.arena = fresh.arena;
    user.landPool = fresh.landPool;
    user.rewardCounter = fresh.rewardCounter;
    user.operationsLand = fresh.operationsLand;
}

void GameMessageRouter::NotifySubscribers(const ws_proto::GeneralMsgData& message) {
    auto it = subscribers_.find(message.event());
    if (it == subscribers_.end()) return;
    // Copied first: a handler that subscribes or unsubscribes changes only later messages, and a
    // message routed from inside a handler has a queue of its own.
    std::deque<Handler> queue;
    for (const auto& [id, handler] : it->second) queue.push_back(handler);
    while (!queue.empty()) {
        // With A and B subscribed, B still runs for this message even if A unsubscribes it, so
        // what B captures must outlive the dispatch.
        Handler handler = std::move(queue.front());
        queue.pop_front();
        try {
            if (handler) handler(message);
        } catch (const std::exception& e) {
            engine::Log::Error("handler of " + message.event() + " failed: " + e.what());
        }
    }
}
