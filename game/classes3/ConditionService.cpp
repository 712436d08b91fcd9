#include "game/classes3/ConditionService.h"

#include <string>
#include <string_view>

#include "game/classes2/ItemStorageAccess.h"
#include "game/classes2/homeland/AccountLevelLookup.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"
#include "model/Component.h"

namespace {

// The current land when it is of the condition's land type.
std::shared_ptr<LandDetail> LandOf(const ConditionService::Condition& c) {
    auto land = HomelandContext::LandDetail;
    return land && land->Data && land->LandType == c.Source ? land : nullptr;
}

int64_t ElementLevel(const ConditionService::Condition& c) {
    auto land = LandOf(c);
    if (!land) return 0;
    const auto* e = land->Data->elementMap.Find(c.CheckId);
    return e && *e && (*e)->levelStage ? (*e)->levelStage->lv.Value() : 0;
}

int64_t TileState(const ConditionService::Condition& c) {
    auto land = LandOf(c);
    if (!land) return 0;
    const auto* t = land->Data->tileMap.Find(c.CheckId);
    return t && *t ? (*t)->state : 0;
}

}  // namespace

bool ConditionService::IsMet(const Condition& c) {
    if (!c.Key) return false;
    const std::string_view key = *c.Key;
    if (key == "ele_lv") return Compare(c, ElementLevel(c));
    if (key == "tile_unlocked") return Compare(c, TileState(c));
    if (key == "player_lv") return Compare(c, AccountLevelLookup::CurrentLevel());
    if (key == "itemExist") return ItemStorageAccess::GetItemCount(c.CheckId) > 0;
    return false;
}

bool ConditionService::AreAllMet(const std::vector<std::shared_ptr<Condition>>& conditions) {
    for (const auto& c : conditions)
        if (!c || !IsMet(*c)) return false;
    return true;
}

bool ConditionService::Compare(const Condition& c, int64_t actual) {
    const std::string_view expr = c.Expr ? std::string_view(*c.Expr) : std::string_view();
    if (expr == ">") return actual > c.Value;
    if (expr == "<") return actual < c.Value;
    if (expr == ">=") return actual >= c.Value;
    if (expr == "<=") return actual <= c.Value;
    if (expr == "==") return actual == c.Value;
    if (expr == "!=") return actual != c.Value;
    return false;
}
