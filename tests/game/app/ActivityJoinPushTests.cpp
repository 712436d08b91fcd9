// "activity.join" is the activity centre's whole sync under another name.
#include "game/app/PushRouter.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

class ActivityJoinPushTest : public ActivityTest {};

TEST_F(ActivityJoinPushTest, AJoinIsTakenAsTheCentresSync) {
    // The installed table lists bp7 alone, and the detail bundle is empty.
    ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                         "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                     std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
    sandbox::game::ActivityScenario server;
    ws_proto::GeneralMsgData join = server.SyncPush();
    // Nothing but the event name changes: the body stays as SyncPush built it, so the test passes
    // only if the router takes this name for a sync too.
    join.set_event("activity.join");
    // Checked before the dispatch, so that the entry found afterwards must come from the push.
    ASSERT_EQ(ActivityMgr::GetActivityDataById("bp7"), nullptr);
    PushRouter().Dispatch(join);
    EXPECT_NE(ActivityMgr::GetActivityDataById("bp7"), nullptr);
}

}  // namespace
}  // namespace activity_test
