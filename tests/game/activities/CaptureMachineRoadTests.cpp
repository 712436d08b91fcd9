// The capture machine's road against the sandbox shop's seeded draws: the machine enters, the
// server's animals drop as capsules of their rarity, the bag ends at the server's count; a
// refused, empty or unanswered draw stops the machine without prizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "model/DrawArena.h"
#include "sandbox/game/CaptureMachineRoad.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/CaptureDrawFixture.h"

namespace shop_test {
namespace {

using sandbox::CaptureMachineRoad;
using sandbox::game::ShopScenario;

// Follows a draw from the request to the bag and compares what the road returns with what the
// sandbox server holds. A test sets the amount held on both sides, lets Road().Draw run the frames
// it needs, then checks the result's models, rarities and costs and the lines written on the way.
// The cases of a test share one server, so lines are cleared before each draw and scripted answers
// are reset after it.
class CaptureMachineRoadTest : public CaptureDrawFixture {
protected:
    // The first callback lets the road advance the fixture by a frame, the second collects its
    // lines. Both hold this, so a road must not outlive the test; each draw takes a new one.
    CaptureMachineRoad Road() {
        return CaptureMachineRoad([this] { Frame(); }, [this](const std::string& line) { lines.push_back(line); });
    }

    std::vector<std::string> lines;
};

TEST_F(CaptureMachineRoadTest, TheServersAnimalsDropAsCapsulesOfTheirRarity) {
    struct Case {
        int32_t drawId;
        int32_t costKey;
        size_t animals;
    } cases[] = {{ShopScenario::kSingleDraw, ShopScenario::kGem, 1}, {ShopScenario::kMultiDraw, ShopScenario::kDrawTicket, 10}};
    for (const auto& c : cases) {
        // The client's bag and the server's are separate counts. Both start at 100 so that the
        // cost before and after can be compared on either side.
        Hold(c.costKey, 100);
        server.Hold(c.costKey, 100);
        lines.clear();
        requests = 0;
        // Taken before the machine is built, as the measure for the same count after the draw.
        const int bodies = engine::RigidBodyWorld::BodyCount();
        auto r = Road().Draw(c.drawId);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(requests, 1);
        const auto& animals = server.Animals();
        ASSERT_EQ(r.models.size(), c.animals);
        ASSERT_GE(animals.size(), c.animals);
        std::vector<int32_t> rarities;
        for (size_t i = 0; i < c.animals; ++i) {
            // The server's list can hold more than this draw's animals, with the newest at the
            // end. With 11 in it and 10 drawn, i = 0 reads index 1.
            const auto& a = animals[animals.size() - c.animals + i];
            EXPECT_EQ(r.models[i], a.modelid());
            rarities.push_back(ShopScenario::RarityOf(a.modelid()));
        }
        EXPECT_EQ(r.rarities, rarities);
        EXPECT_GE(r.shownAfterLever, 2.6);
        EXPECT_EQ(r.costKey, c.costKey);
        EXPECT_EQ(r.costBefore, 100);
        EXPECT_EQ(r.costAfter, server.Count(c.costKey));  // the server's count
        EXPECT_EQ(ItemStorageAccess::GetCount(c.costKey), server.Count(c.costKey));
        EXPECT_LT(r.costAfter, 100);
        EXPECT_EQ(engine::RigidBodyWorld::BodyCount(), bodies);  // the scene and its capsules are gone
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "capture machine: entered");
        EXPECT_EQ(lines[1], "request: claw.random.reward " + std::to_string(c.drawId));
        // rfind with position 0 matches only at the start of the line, so this compares the fixed
        // beginning and leaves open the part that depends on the draw.
        EXPECT_EQ(lines[2].rfind("reply: " + std::to_string(c.animals) + " animal(s) [", 0), 0u) << lines[2];
        EXPECT_EQ(lines[3].rfind("capture machine: " + std::to_string(c.animals) + " capsule(s) [rarity ", 0), 0u) << lines[3];
        EXPECT_EQ(lines[4], "bag: " + std::to_string(c.costKey) + " 100 -> " + std::to_string(r.costAfter));
    }
}

// The three cases fail at different points: with no gems the server answers with an error, an
// empty draw is answered without animals, and a silent one gets no answer at all.
TEST_F(CaptureMachineRoadTest, ARefusedEmptyOrUnansweredDrawStopsWithoutPrizes) {
    struct Case {
        bool hold, empty, silent;
        const char* reply;
    } cases[] = {{false, false, false, "reply: error "}, {true, true, false, "reply: no animals"}, {true, false, true, "reply: none"}};
    for (const auto& c : cases) {
        if (c.hold) {
            Hold(ShopScenario::kGem, 100);
            server.Hold(ShopScenario::kGem, 100);
        } else {
            Hold(ShopScenario::kGem, 0);
            server.Hold(ShopScenario::kGem, 0);
        }
        server.ScriptNextDraw(c.empty, c.silent);
        lines.clear();
        // The unanswered draw gets a limit of 0.3 instead of 15, so that the case does not wait
        // long for a reply that will not come.
        auto r = Road().Draw(ShopScenario::kSingleDraw, c.silent ? 0.3 : 15);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.rarities.empty());
        // A failed draw writes four lines, not five: the entry, the request and the reply are
        // followed by the stop, and the lines for capsules and bag are left out.
        ASSERT_EQ(lines.size(), 4u) << c.reply;
        EXPECT_EQ(lines[2].rfind(c.reply, 0), 0u) << lines[2];
        EXPECT_EQ(lines[3], "capture machine: stopped without prizes");
        // Both flags are set back whether or not the draw used them up, so a scripted answer
        // cannot reach a later draw.
        server.ScriptNextDraw(false, false);
    }
}

}  // namespace
}  // namespace shop_test
