#pragma once
// The game's red-dot tree (least form: counts by key and the key texts the activities use).
#include <cstdint>
#include <string>
#include <string_view>

class RedDotManager;

class RedDotService {
public:
    // Sets the key's own count in the tree (not added to what it held).
    static void SetCount(std::string_view key, int32_t count);
    // The key's total (own and below it); 0 for a key never set.
    static int32_t GetCount(std::string_view key);
    static RedDotManager& Manager();
    static void Reset();
};

namespace RedDotKeys {
inline constexpr std::string_view MainUI = "MainUI";
inline const std::string Phone = "MainUI.Phone";
inline const std::string Clan = "MainUI.Clan";
inline const std::string ClanOrder = "MainUI.Clan.Order";
inline const std::string ClanOrderTaskRwd = "MainUI.Clan.Order.TaskRwd";
inline const std::string ClanOrderMemberRankRwd = "MainUI.Clan.Order.MemberRankRwd";
inline const std::string Arena = "MainUI.Arena";
inline const std::string ArenaBp = "MainUI.Arena.ArenaBp";
inline const std::string ActivityLandBp = "MainUI.ActivityLandBp";
inline const std::string ActivityLandRank = "MainUI.ActivityLandRank";
}  // namespace RedDotKeys

// "{0}.{1}" of the phone's key and an app index.
inline std::string PhoneRedDotKey(int32_t index) { return RedDotKeys::Phone + "." + std::to_string(index); }
