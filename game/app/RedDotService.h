#pragma once
// The client's fixed red-dot paths and the service through which views bind badges to paths and
// logic sets counts (a node's count includes its children's).
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/kit/RedDotManager.h"

struct RedDotPaths {
    static inline const std::string MainUi = "MainUI";
    static inline const std::string Phone = MainUi + ".Phone";
    static inline const std::string Room = MainUi + ".Room";
    static inline const std::string Clan = MainUi + ".Clan";
    static inline const std::string ClanHall = Clan + ".Hall";
    static inline const std::string ClanHallManager = ClanHall + ".Manager";
    static inline const std::string ClanHallApplication = ClanHallManager + ".Application";
    static inline const std::string ClanOrder = Clan + ".Order";
    static inline const std::string ClanOrderTaskReward = ClanOrder + ".TaskRwd";
    static inline const std::string ClanOrderMemberRankReward = ClanOrder + ".MemberRankRwd";
    static inline const std::string ClanOrderClanRankReward = ClanOrder + ".ClanRankRwd";
    static inline const std::string Arena = MainUi + ".Arena";
    static inline const std::string ArenaGuide = Arena + ".Guide";
    static inline const std::string ArenaReport = Arena + ".Report";
    static inline const std::string ArenaPass = Arena + ".ArenaBp";
    static inline const std::string ArenaReward = Arena + ".Reward";
    static inline const std::string ActivityLandPass = MainUi + ".ActivityLandBp";
    static inline const std::string ActivityLandRank = MainUi + ".ActivityLandRank";
};

class RedDotService {
public:
    static RedDotService& Instance();
    // `badge` may be null; the first plain and rich text among its children show the number.
    void Bind(std::string_view path, RedDotManager::OnPointNumChange onChanged, engine::GameObject* badge);
    void Unbind(std::string_view path);
    void SetCount(std::string_view path, int32_t count, bool add);
    // The path's total (its own and below it); 0 for a path never set.
    int32_t GetCount(std::string_view path) const;
    // Every bound badge shows 0; all nodes are forgotten.
    void Reset();
    const RedDotManager& Manager() const { return manager_; }
    RedDotManager& Manager() { return manager_; }

private:
    RedDotManager manager_;
};

// "{0}.{1}" of the phone's path and an app index.
inline std::string PhoneRedDotPath(int32_t index) { return RedDotPaths::Phone + "." + std::to_string(index); }
