/*
 * Passes badge bindings and counts on to one RedDotManager, packing a badge and its number texts
 * into the view record that goes with the callback.
 */
#include "game/app/RedDotService.h"

#include <memory>

#include "engine/ui/Text.h"

RedDotService& RedDotService::Instance() {
    static RedDotService service;
    return service;
}

void RedDotService::Bind(std::string_view path, RedDotManager::OnPointNumChange onChanged, engine::GameObject* badge) {
    // Made even for a null badge, so a path can be bound with a callback alone; the badge and text
    // fields then keep their defaults.
    auto view = std::make_shared<RedDotNodeUI>();
    if (badge) {
        view->RedDotObj = badge;
        view->RedDotNumText = badge->GetComponentInChildren<engine::ui::Text>(true);
        view->RedDotNumTextPro = badge->GetComponentInChildren<engine::ui::RichText>(true);
    }
    manager_.SetRedDotNodeCallback(path, std::move(onChanged), std::move(view));
}

void RedDotService::Unbind(std::string_view path) { manager_.RemoveRedDotNodeCallback(path); }

void RedDotService::SetCount(std::string_view path, int32_t count, bool add) {
    // An empty path is ignored and never reaches the manager.
    if (path.empty()) return;
    manager_.SetInvoke(path, count, add);
}

int32_t RedDotService::GetCount(std::string_view path) const {
    const RedDotNode* node = manager_.Find(path);
    return node ? node->DotNum() : 0;
}

void RedDotService::Reset() { manager_.ResetData(); }
