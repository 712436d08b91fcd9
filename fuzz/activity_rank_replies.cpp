// Bytes as the rank replies of a room activity's rank dialog, of the mini-games' world list and of
// the island's world ranking (its rows' clan bytes decoded by the clan widget), and as the
// activity change that answers a task claim with a task row bound: a reply is shown or left out,
// a change merged or rejected; nothing escapes and the lists stay ordered.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/net/Reachability.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/activities/ui/TaskInfoItem.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "game/activities/ui/ActivityRankWidgets.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ui/ActivityRankDialog.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/json/DocumentJson.h"

namespace {
// Activity "t" carries the task and "r" the rank rewards, the two halves the widgets below need.
// Stage 2 of the task has no rewards, so a row also gets bound with a stage that lists none.
const char* kConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 1, "actId": "t"},
   "taskInfo": {"allTaskMap": {"1": {"id": 1, "stageRwd": [{"prog": 1, "rewards": [{"id": 1, "type": 1, "count": 2}]}, {"prog": 2}]}}}},
  {"baseConfig": {"templateType": 4, "actId": "r"},
   "roomInfo": {"rankRwds": [{"start": 1, "end": -1, "rewards": [{"id": 1, "type": 1, "count": 3}]}]}}]})";
// The keys "t" and "1" repeat the activity id and task id of kConfig; change them in both texts
// together, or the task loses its description.
const char* kDetail = R"({"taskDescMap": {"t": {"1": {"taskType": 1, "icon": "i", "desc": 1}}}})";

// One World serves the whole run, so lists and bound rows carry over from input to input and a
// result can depend on the inputs before it. The raw pointers are components of game objects
// created in Setup.
struct World {
    engine::Player player;
    EventBus bus;
    WorldRankItemAdapterView* worldList = nullptr;
    ActivityRankDialog* rankDialog = nullptr;
    TaskInfoItem* taskRow = nullptr;
    ActivityLandWorldRankPanel landPanel;
    ActivityRankInfoItem* landRow = nullptr;
};

World& Setup() {
    // The lambda runs on the first call only, and the World is never deleted, so its members are
    // not destroyed in some uncertain order at exit.
    static World* w = [] {
        engine::Log::SetConsole(false);
        auto* world = new World();
        ActivityEvents::SetBus(&world->bus);
        engine::Reachability::Set(engine::NetworkReachability::NotReachable);  // nothing is sent
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kConfig),
            protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", kDetail));
        // Registration has to come before the Get of kRowTemplate below, which supplies the prefab
        // for the list's rows.
        WorldRankItemAdapterView::RegisterRowTemplate();
        auto* go = engine::GameObject::Create("World");
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 800};
        world->worldList = go->AddComponent<WorldRankItemAdapterView>();
        world->worldList->_Params.ItemPrefab = engine::Template::Get(WorldRankItemAdapterView::kRowTemplate);
        world->worldList->Show(WorldRankListInit{1});
        ActivityRankDialog::RegisterTemplates();
        auto* dialogObject = engine::Instantiate("Dialog/BellRoundupActivityRankDialog");
        world->rankDialog = dialogObject->GetComponent<ActivityRankDialog>();
        auto context = std::make_shared<ActivityRankContext>();
        context->Activity = std::make_shared<Core::Model::Activity::LocalActivityData>();
        // "r" must stay the id of the kConfig activity that has rankRwds, since this context is
        // the dialog's only link to it.
        context->Activity->BasicData->ActId = "r";
        world->rankDialog->dialogContext = context;
        TaskInfoItem::RegisterTemplate();
        // A reward animation has nowhere to go here, so the hook is replaced by one that does
        // nothing.
        TaskInfoItem::FlyReward = [](engine::Vector3, const public_::Item&) {};
        world->taskRow = engine::Instantiate(TaskInfoItem::kTemplate)->GetComponent<TaskInfoItem>();
        auto* row = engine::GameObject::Create("LandRow");
        world->landRow = row->AddComponent<ActivityRankInfoItem>();
        auto* clan = row->AddComponent<RankClanInfoWidget>();
        clan->clanInfo = engine::Ref<engine::GameObject>(engine::GameObject::Create("Clan", row->GetTransform()));
        return world;
    }();
    return *w;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = Setup();
    if (size == 0) return 0;
    // Byte 0 is the selector and is left out of the payload; an input of one byte therefore tests
    // an empty message.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ws_proto::GeneralMsgData message;
    message.set_data(bytes);
    // 128 is a multiple of 4, so the top bit does not affect the choice and is free as a flag:
    // 0x02 and 0x82 both reach case 2, the first with errcode 1, the second with kNotRanked.
    switch (data[0] % 4) {
        case 0: {
            message.set_event("gameplay.rank");
            RankingListDialog::OnRankMessage(message);
            // Neighbouring ranks may be equal but must not fall: 1, 3, 3 passes and 1, 3, 2 traps.
            // The order is only required while the list is on page 1. Starting at 1 skips empty
            // and single-row lists.
            for (int i = 1; i < w.worldList->Count(); ++i)
                if (w.worldList->GetItem(i)->Rank < w.worldList->GetItem(i - 1)->Rank && w.worldList->currentPage == 1) __builtin_trap();
            // The list outlives the input, so it is emptied once it passes 4096 rows to bound
            // memory and the time of the loop above.
            if (w.worldList->Count() > 4096) w.worldList->Clear();
            break;
        }
        case 1:
            message.set_event("activity.rank");
            w.rankDialog->OnRankResp(message);
            break;
        case 2: {
            message.set_event("activity.land.rank");
            message.set_errcode(data[0] & 0x80 ? ActivityRankBasePanel::kNotRanked : 1);
            w.landPanel.OnRankResp(message);
            // This is a reference to the panel's own list, so ResetPages has to wait until the
            // rows have been read.
            const auto& items = w.landPanel.Items;
            // The same row is bound up to eight times, so each Init must cope with what the
            // previous item left behind.
            for (size_t i = 0; i < items.size() && i < 8; ++i) w.landRow->Init(items[i]);
            if (items.size() > 4096) w.landPanel.ResetPages();
            break;
        }
        default: {
            // This comes before the merge, so what the current input merges is still there when
            // BuildRows reads it.
            if (ActivityMgr::Data().ActDataDict.Count() > 16) ActivityMgr::BindData(nullptr);
            ActivityMgr::MergeActivityCenterBytes(bytes);
            const auto rows = ActiveTaskDialog::BuildRows();
            if (!rows.empty()) w.taskRow->Init(rows.front(), 0);
            break;
        }
    }
    return 0;
}
