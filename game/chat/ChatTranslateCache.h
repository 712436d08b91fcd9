#pragma once
// The chat views' translation state: texts waiting for a translation, the translations by
// message and the request in flight. Emptied when the social kit is set up for a player.
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"

class ChatTranslateCache {
public:
    static inline engine::HashSet<std::string> pendingTexts;
    static inline engine::Dictionary<std::string, std::string> translatedByMsgId;
    static inline std::string currentRequest;

    static void Clear() {
        pendingTexts.Clear();
        translatedByMsgId.Clear();
        currentRequest.clear();
    }
};
