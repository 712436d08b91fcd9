#pragma once
// Mini-game results sent to the server: "gameplay.common.settle" with the game type and the rank
// (a claim the server checks). Sends of one game type are numbered, and so are the answers the
// game server pushes for that type, in order: the answer numbered n is the one for send n (one
// ordered, acknowledged queue; the server acts on each operation once).
#include <cstdint>
#include <string>

namespace ws_proto {
class GeneralMsgData;
}

class GameplayRankUtil {
public:
    // The send's number (1, 2, ...) for its game type.
    static int64_t SendSettle(int32_t gameType, int32_t rank);
    static int64_t SentCount(int32_t gameType);
    // Counts a pushed answer: its game type and number, or 0 for an answer that names no game
    // type (refusals and undecodable data), logged.
    struct Answer {
        int32_t gameType = 0;
        int64_t number = 0;
        int64_t score = 0;
        bool ok = false;
    };
    static Answer OnAnswer(const ws_proto::GeneralMsgData& message);
    // Subscribes OnAnswer's counting to the game's message router (once); listeners hear each
    // counted answer.
    static void Install();
    static uint64_t Listen(void (*listener)(const Answer&, void* self), void* self);
    static void Unlisten(uint64_t id);
    static void ResetForTests();

    // The game type's season at the server time, from the first "gameplay_info_cfg" entry of the
    // type; a type without one has season 0 and no end (-1), warned.
    static int32_t Season(int32_t gameType);
    static int64_t SeasonEndTime(int32_t gameType);
    // "gameplay.rank" for a page of the type's current season; the answer is the pushed
    // "gameplay.rank".
    static void RequestRankPage(int32_t gameType, int32_t page);
};
