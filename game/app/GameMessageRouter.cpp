/*
 * Takes one pushed message at a time along a fixed path: OnMessage applies its data, hands it to
 * the push routing table, then calls the event's subscribers. The change list is parsed by hand
 * into views over the message's own bytes, so they must not be read once the message is gone. Init
 * has to run before the first message and drops the subscriptions made so far. A handler may
 * subscribe, unsubscribe or route another message during a delivery; the lists per level and the
 * spare change list exist for that.
 */
#include "game/app/GameMessageRouter.h"

#include <exception>
#include <span>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/PushRouter.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include <google/protobuf/wire_format_lite.h>

#include <google/protobuf/io/coded_stream.h>
#include <string_view>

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

GameMessageRouter::GameMessageRouter() = default;
GameMessageRouter::~GameMessageRouter() = default;

void GameMessageRouter::Init() {
    pushRouter_ = std::make_unique<PushRouter>();
    // nextId_ is not reset here, so an id from before an Init never matches a later subscription.
    subscribers_.clear();
    ++generation_;
}

uint64_t GameMessageRouter::Subscribe(std::string_view eventName, Handler handler) {
    const uint64_t id = ++nextId_;
    auto it = subscribers_.find(eventName);
    if (it == subscribers_.end()) it = subscribers_.try_emplace(std::string(eventName)).first;
    it->second.emplace_back(id, std::make_shared<const Handler>(std::move(handler)));
    return id;
}

void GameMessageRouter::Unsubscribe(std::string_view eventName, uint64_t subscriptionId) {
    auto it = subscribers_.find(eventName);
    if (it == subscribers_.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h)
        if (h->first == subscriptionId) {
            // Keeps the order of the other handlers but invalidates the iterator, so the loop must
            // end here; ids are unique. The handler itself lives on while a running notification
            // holds it.
            list.erase(h);
            return;
        }
}

UserData& GameMessageRouter::Target() { return target_ ? *target_ : GameData::User(); }

void GameMessageRouter::OnMessage(const ws_proto::GeneralMsgData& message) {
    if (!pushRouter_) throw engine::InvalidOperationException("GameMessageRouter.Init has not run");
    try {
        ApplySync(message);
    } catch (const std::exception& e) {
        engine::Log::Error("message " + message.event() + " skipped: its data does not decode: " + e.what());
        // A failed sync ends the message: neither the routing table nor the subscribers see it.
        // Changes already applied from its change list stay applied when the whole record then
        // fails to decode.
        return;
    }
    try {
        // Caught on its own, so that a routing failure does not keep the message from the
        // subscribers.
        pushRouter_->Dispatch(message);
    } catch (const std::exception& e) {
        engine::Log::Error("push routing of " + message.event() + " failed: " + e.what());
    }
    NotifySubscribers(message);
}

void GameMessageRouter::ApplySync(const ws_proto::GeneralMsgData& message) {
    if (!message.datachange().empty()) ApplyDataChanges(message.datachange());
    if (message.event() == kUserDataSyncAll) ReplaceUserData(message);
}

namespace {
// One DataChangeItem as views into the message's bytes.
struct ChangeView {
    std::string_view pattern;
    std::span<const uint8_t> value;
    bool isDelete = false;
};

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

// A length-delimited field's bytes as a view (the stream is over `base`).
bool ReadView(CodedInputStream& in, const uint8_t* base, std::span<const uint8_t>& out) {
    uint32_t length = 0;
    if (!in.ReadVarint32(&length)) return false;
    // The position just after the length. For the bytes 0A 03 61 62 63 the tag is at 0 and the
    // length 3 at 1, so this is 2 and the view covers bytes 2 to 4.
    const int position = in.CurrentPosition();
    if (!in.Skip(int(length))) return false;
    out = std::span<const uint8_t>(base + position, length);
    return true;
}

bool ParseItem(std::span<const uint8_t> bytes, ChangeView& item) {
    CodedInputStream in(bytes.data(), int(bytes.size()));
    // An absent field keeps these defaults: empty pattern, empty value, no deletion. Of a repeated
    // field the last one wins.
    item = {};
    while (uint32_t tag = in.ReadTag()) {
        std::span<const uint8_t> view;
        switch (tag) {
            case (1 << 3) | 2:  // pattern
                if (!ReadView(in, bytes.data(), view)) return false;
                item.pattern = std::string_view(reinterpret_cast<const char*>(view.data()), view.size());
                break;
            case (2 << 3) | 2:  // value
                if (!ReadView(in, bytes.data(), item.value)) return false;
                break;
            case (4 << 3) | 0: {  // is_delete
                uint64_t flag = 0;
                if (!in.ReadVarint64(&flag)) return false;
                item.isDelete = flag != 0;
                break;
            }
            default:
                if (!WireFormatLite::SkipField(&in, tag)) return false;
        }
    }
    // ReadTag returns 0 both at the end of the bytes and on a broken tag; this check tells the two
    // apart.
    return in.ConsumedEntireMessage();
}

// The change list of a UserDataSync, read without copying; false when it does not decode.
bool ParseChanges(const std::string& bytes, std::vector<ChangeView>& items) {
    const auto* base = reinterpret_cast<const uint8_t*>(bytes.data());
    CodedInputStream in(base, int(bytes.size()));
    while (uint32_t tag = in.ReadTag()) {
        if (tag == ((2 << 3) | 2)) {
            std::span<const uint8_t> view;
            if (!ReadView(in, base, view)) return false;
            ChangeView item;
            if (!ParseItem(view, item)) return false;
            items.push_back(item);
        } else if (!WireFormatLite::SkipField(&in, tag)) {
            return false;
        }
    }
    return in.ConsumedEntireMessage();
}
}  // namespace

void GameMessageRouter::ApplyDataChanges(const std::string& bytes) {
    // The change list, kept with its capacity for the next message; one applied from under this
    // one (an observer routing a message) reads into its own.
    thread_local std::vector<ChangeView> kept;
    // True while an outer call still walks `kept`; clearing or refilling it then would break that
    // loop.
    thread_local bool keptInUse = false;
    std::vector<ChangeView> own;
    const bool useKept = !keptInUse;
    std::vector<ChangeView>& items = useKept ? kept : own;
    items.clear();
    struct Hold {
        bool taken;
        Hold(bool take) : taken(take) { if (taken) keptInUse = true; }
        ~Hold() { if (taken) keptInUse = false; }
    } hold(useKept);
    // The list is decoded in full before the record is touched, so a broken one changes nothing.
    // Hold gives `kept` back on this throw too.
    if (!ParseChanges(bytes, items)) throw engine::FormatException("dataChange is not a UserDataSync");
    UserData& user = Target();
    SuppressScope suppress;
    for (const ChangeView& item : items) {
        // Each change stands alone: one that throws is logged and the later ones are still
        // applied.
        try {
            DataSyncObservableExecutor::ExecuteSync(user, item.pattern, item.value, item.isDelete);
        } catch (const std::exception& e) {
            engine::Log::Error("data change " + std::string(item.pattern) + " not applied: " + e.what());
        }
    }
}

void GameMessageRouter::ReplaceUserData(const ws_proto::GeneralMsgData& message) {
    const auto* data = reinterpret_cast<const uint8_t*>(message.data().data());
    // Decoded into a separate record first: if this throws, none of the assignments below has run.
    UserData fresh = engine::MessagePackSerializer::Deserialize<UserData>(std::span<const uint8_t>(data, message.data().size()));
    UserData& user = Target();
    // Copied member by member into the existing object, so references to it stay valid and a
    // member not listed keeps its value. A new member of the full record needs its own line here.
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
    if (it == subscribers_.end() || it->second.empty()) return;
    // The handlers of now: one that subscribes or unsubscribes changes only later messages, and a
    // message routed from inside a handler has a list of its own.
    if (depth_ == running_.size()) running_.emplace_back();
    // An outer notification uses level 0 and one routed from its handler level 1. Leave gives the
    // level back even when an exception passes through.
    const size_t level = depth_++;
    struct Leave {
        GameMessageRouter& router;
        size_t level;
        ~Leave() {
            router.running_[level].clear();
            --router.depth_;
        }
    } leave{*this, level};
    // `it` must not be used after this copy, since a handler may change or clear subscribers_. A
    // handler unsubscribed meanwhile still gets this message, kept alive by the shared pointer.
    for (const auto& [id, handler] : it->second) running_[level].push_back(handler);
    // By position: a nested notification may add a level, which leaves this one where it is.
    for (size_t i = 0; i < running_[level].size(); ++i) {
        const Handler& handler = *running_[level][i];
        try {
            // An empty function is passed over; calling it would throw std::bad_function_call.
            if (handler) handler(message);
        } catch (const std::exception& e) {
            engine::Log::Error("handler of " + message.event() + " failed: " + e.what());
        }
    }
}
