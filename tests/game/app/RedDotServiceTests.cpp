/*
 * These checks drive the process-wide RedDotService through leaf counts, ancestor totals,
 * callbacks and a reset. Because the instance is shared, the test resets it at both ends. Counts
 * set on a leaf path are read back from its ancestors through the manager.
 */
#include <gtest/gtest.h>

#include "game/app/RedDotService.h"

namespace {

int Total(const RedDotService& s, const std::string& path) {
    const RedDotNode* node = s.Manager().Find(path);
    // A missing node also reads as 0, so this cannot tell an absent path from an empty one.
    return node ? node->DotNum() : 0;
}

TEST(RedDotServiceTest, CountsReachEveryAncestorAndResetForgets) {
    auto& service = RedDotService::Instance();
    service.Reset();
    EXPECT_EQ(RedDotPaths::ClanHallApplication, "MainUI.Clan.Hall.Manager.Application");
    EXPECT_EQ(RedDotPaths::ArenaPass, "MainUI.Arena.ArenaBp");
    service.SetCount(RedDotPaths::ClanHallApplication, 2, false);
    for (const auto* path : {&RedDotPaths::ClanHallManager, &RedDotPaths::ClanHall, &RedDotPaths::Clan, &RedDotPaths::MainUi})
        EXPECT_EQ(Total(service, *path), 2) << *path;
    service.SetCount(RedDotPaths::ArenaReport, 3, false);
    service.SetCount(RedDotPaths::ArenaReport, -5, true);
    EXPECT_EQ(Total(service, RedDotPaths::ArenaReport), 0);
    EXPECT_EQ(Total(service, RedDotPaths::MainUi), 2);
    int told = -1;
    // Bind calls back at once: told goes from -1 to 2 with no new SetCount.
    service.Bind(RedDotPaths::Clan, [&](RedDotNode& n) { told = n.DotNum(); }, nullptr);
    EXPECT_EQ(told, 2);
    service.Reset();
    EXPECT_EQ(service.Manager().NodeCount(), 0);
    service.Bind(RedDotPaths::Clan, [&](RedDotNode& n) { told = n.DotNum(); }, nullptr);
    EXPECT_EQ(told, 0);
    service.Reset();
}

}  // namespace
