// The client's event records on the bus: each type is its own key, and members arrive as sent.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "proto/game/response.pb.h"

namespace {

using CoreGamePlay::ArenaGame::Logic::Event::EventArenaGameScoreChange;

using AllRecords =
    std::tuple<AppBtnEvt, BuildingDialogShowEvent, EventAfterOperate, EventArenaGameScoreChange, EventChangeLanguage,
               EventFarmExit, EventFarmHide, EventHarvestAddBuff, EventHarvestAddProp, EventHarvestCountDown,
               EventHarvestRemoveBuff, EventHarvestViewDie, EventHarvestViewInit,
               EventShowProsperityTip, OnEventPlayerHeadListChange, PartyGuideStruct, PhoneOperateEvt, PhoneRotateEvt,
               PhoneUiGuideEvt>;
// Taken from the tuple, so a type added to AllRecords is covered by the test below without another
// edit.
constexpr size_t kRecords = std::tuple_size_v<AllRecords>;

// One counter serves one record type. On is a template so that the same class can be bound to a
// handler of whichever type stands at that index.
struct Counter {
    int calls = 0;
    template <class T>
    void On(const T&) {
        ++calls;
    }
};

TEST(EventRecords, EachRecordTypeReachesOnlyItsOwnSubscribers) {
    EventBus bus;
    std::array<Counter, kRecords> counters{};
    [&]<size_t... I>(std::index_sequence<I...>) {
        (bus.Subscribe<std::tuple_element_t<I, AllRecords>>(
             EventHandler<std::tuple_element_t<I, AllRecords>>(&counters[I], &Counter::On<std::tuple_element_t<I, AllRecords>>)),
         ...);
        (bus.Publish(std::tuple_element_t<I, AllRecords>{}), ...);
    }(std::make_index_sequence<kRecords>{});
    // A count of 0 means a lost record, and 2 or more means that another type reached the same
    // subscribers.
    for (size_t i = 0; i < kRecords; ++i) EXPECT_EQ(counters[i].calls, 1) << "record " << i;

    // Counter 0 belongs to AppBtnEvt because that type stands first in AllRecords; reordering the
    // tuple would make the check below read another counter.
    bus.UnsubscribeAll<AppBtnEvt>();
    bus.Publish(AppBtnEvt{});
    EXPECT_EQ(counters[0].calls, 1);
}

// Each handler copies its event, because the published temporaries are gone by the time the
// members are checked.
struct Last {
    PhoneUiGuideEvt guide;
    EventHarvestAddBuff buff;
    EventAfterOperate operate;
    EventArenaGameScoreChange score;
    void OnGuide(const PhoneUiGuideEvt& e) { guide = e; }
    void OnBuff(const EventHarvestAddBuff& e) { buff = e; }
    void OnOperate(const EventAfterOperate& e) { operate = e; }
    void OnScore(const EventArenaGameScoreChange& e) { score = e; }
};

TEST(EventRecords, MembersArriveAsPublished) {
    EventBus bus;
    Last last;
    bus.Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(&last, &Last::OnGuide));
    bus.Subscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(&last, &Last::OnBuff));
    bus.Subscribe<EventAfterOperate>(EventHandler<EventAfterOperate>(&last, &Last::OnOperate));
    bus.Subscribe<EventArenaGameScoreChange>(EventHandler<EventArenaGameScoreChange>(&last, &Last::OnScore));

    bus.Publish(PhoneUiGuideEvt{"phone_camera_tip", true, engine::Vector3(1, 2, 3)});
    EXPECT_EQ(last.guide.desc, "phone_camera_tip");
    EXPECT_TRUE(last.guide.state);
    EXPECT_EQ(last.guide.Position, engine::Vector3(1, 2, 3));

    // The text is wrapped as std::string on purpose: any_cast needs the exact stored type and
    // would throw std::bad_any_cast for a bare literal, which is stored as a const char*.
    bus.Publish(EventHarvestAddBuff{7, static_cast<HarvestBuffType>(602), std::string("zone")});
    EXPECT_EQ(last.buff.uid, 7);
    EXPECT_EQ(static_cast<int32_t>(last.buff.type), 602);
    EXPECT_EQ(std::any_cast<std::string>(last.buff.obj), "zone");

    // The event is given a raw pointer, so this shared_ptr has to keep the response alive until
    // the comparison is done.
    auto resp = std::make_shared<response::ElementOperateResp>();
    bus.Publish(EventAfterOperate{resp.get()});
    EXPECT_EQ(last.operate.Resp, resp.get());  // the same response, not a copy

    // Five different numbers, so that two swapped members would show up.
    bus.Publish(EventArenaGameScoreChange{1, 30021, 40, 15, 95});
    EXPECT_EQ(last.score.Team, 1);
    EXPECT_EQ(last.score.NpcId, 30021);
    EXPECT_EQ(last.score.TeamScore, 40);
    EXPECT_EQ(last.score.NpcScore, 15);
    EXPECT_EQ(last.score.TotalScore, 95);
}

}  // namespace
