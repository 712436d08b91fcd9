/*
 * Decodes an item change message and carries it through up to four stages in a fixed order.
 * Balances are written first so that the presentation, the activity rewards and the event's
 * subscribers read the new counts from the store. Each stage runs inside its own exception guard.
 */
#include "game/items/ItemChangeHandler.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemKeys.h"
#include "game/kit/ActivityEventBus.h"
#include "game/kit/StackDecoded.h"

namespace {

// The item's key when it has one: type 0-99, id >= 0 and type + 100 * id within 32 bits.
bool KeyOf(const public_::Item& item, int32_t& key) {
    if (item.type() < 0 || item.type() > 99 || item.id() < 0) return false;
    // Computed in 64 bits so the range check sees the true value: id 21474837 gives at least
    // 2147483700, above the 32-bit maximum of 2147483647.
    const int64_t wide = int64_t(item.id()) * 100 + item.type();
    if (wide > std::numeric_limits<int32_t>::max()) return false;
    key = int32_t(wide);
    return true;
}

// Runs one stage and stops any exception here, including those not derived from std::exception.
// Work done before the throw stays: balances already written are not rolled back.
template <class F>
void Stage(const char* name, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("items: game.item.change ") + name + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("items: game.item.change ") + name + " failed");
    }
}

}  // namespace

void ItemChangeHandler::OnItemChange(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::ItemChangeInfo> info;
    if (!info.Parse(message.data())) {
        engine::Log::Error("items: " + message.event() + " does not decode; nothing applied");
        return;
    }
    Apply(*info);
}

void ItemChangeHandler::Apply(const response::ItemChangeInfo& info) {
    Stage("balances", [&] {
        for (const auto& item : info.balance()) {
            int32_t key = 0;
            if (!KeyOf(item, key)) {
                engine::Log::Warning("items: balance of type " + std::to_string(item.type()) + " id " +
                                     std::to_string(item.id()) + " has no item key; skipped");
                continue;
            }
            // Balances are absolute counts, so applying the same message twice leaves the same
            // result.
            ItemStorageAccess::SetCount(key, item.count());
        }
    });
    // These two change types silence only the presentation; the activity rewards and the event
    // still get the change.
    if (info.changetype() != response::NoShow && info.changetype() != response::DelayShow && Presentation())
        Stage("presentation", [&] { Presentation()(info); });
    if (ActivityRewards()) Stage("activity rewards", [&] { ActivityRewards()(info); });
    Stage("event", [&] {
        if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(ItemChangeEvent{info});
    });
}
