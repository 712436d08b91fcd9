#pragma once
// "game.item.change": the server's new balances go to the player's item store first, then the
// shop presents what was gained, activities hear of it, and ItemChangeEvent is published.
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

// The change being applied, lent to the handlers for the publish (a handler that keeps it copies it).
struct ItemChangeEvent {
    const response::ItemChangeInfo& info;
    const response::ItemChangeInfo& GetInfo() const { return info; }
};

class ItemChangeHandler {
public:
    // A domain's part of a change; the shop (presentation) and the activities (activity rewards)
    // install theirs when the program starts, and a part not installed is left out.
    using Part = void (*)(const response::ItemChangeInfo& info);
    static void SetPresentation(Part part) { Presentation() = part; }
    static void SetActivityRewards(Part part) { ActivityRewards() = part; }

    // A payload that does not decode is logged with its event and changes nothing.
    static void OnItemChange(const ws_proto::GeneralMsgData& message);
    // Balances, presentation, activity rewards, the event: each stage runs even when an earlier
    // one fails (that failure is logged alone). A balance whose type is outside 0-99 or whose key
    // does not fit is skipped with a warning.
    static void Apply(const response::ItemChangeInfo& info);

private:
    static Part& Presentation() {
        static Part part = nullptr;
        return part;
    }
    static Part& ActivityRewards() {
        static Part part = nullptr;
        return part;
    }
};
