/*
 * Puts counts by key in front of one RedDotManager, which is created on first use and shared by
 * all callers until the program ends.
 */
#include "game/classes2/services/RedDotService.h"

#include "foundation/kit/RedDotManager.h"

RedDotManager& RedDotService::Manager() {
    static RedDotManager manager;
    return manager;
}

void RedDotService::SetCount(std::string_view key, int32_t count) {
    if (key.empty()) return;
    Manager().SetInvoke(key, count, false);
}

int32_t RedDotService::GetCount(std::string_view key) {
    const RedDotNode* node = Manager().Find(key);
    return node ? node->DotNum() : 0;
}

void RedDotService::Reset() { Manager().ResetData(); }
