// The exchange house on the packaged homeland: the exchange sent on every entry, the doors and the
// bubble following what the player holds while inside, the top panel following the sale prices,
// and the presented pairs of an answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/ExchangeHouseTopInfo.h"
#include "game/survival/ExchangeEntity.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "proto/game/response.pb.h"

namespace homeland_views_test {
namespace {

using Kind = engine::EffectJournal::Kind;
// Builds an exchange house by hand in an entered homeland and drives it with trigger calls,
// changes of the held goods, a price buff and an operation answer. The fixture wires the entity to
// its panel, bubble, looks and mixer, and the tests read the outcome from those parts, the
// operations sent and the effect journal. The journal keeps earlier entries, so a test clears it
// right before the step it measures.
constexpr int32_t kGood = 777, kRewardKey = 101;

class ExchangeHouseTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        Enter();
        // Starts from none held, so that a later SetHeld with a positive count is a real change.
        SetHeld(kGood, 0);
        house = Make(kWorkshop);  // a built element
    }
    // Returns a house ready for use, with one exchange of kGood for five of the reward. The
    // element id decides whether it counts as built. The pointer is not owned by the caller.
    ExchangeEntity* Make(int32_t elementId) {
        auto profile = std::make_shared<ElementInfoProfile>();
        profile->basic->id = elementId;
        profile->attr->exchange = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeInfo>();
        auto entry = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo>();
        entry->exchangeId = kGood;
        entry->exchangeReward.emplace();
        // The key packs id and type as id * 100 + type: 101 splits into id 1 and type 1, and the
        // bubble's icon must give 101 again.
        entry->exchangeReward->set_id(kRewardKey / 100);
        entry->exchangeReward->set_type(kRewardKey % 100);
        entry->exchangeReward->set_count(5);
        profile->attr->exchange->exchangeInventory.push_back(entry);
        auto* go = engine::GameObject::Create("ExchangeHouse");
        auto* h = go->AddComponent<ExchangeEntity>();
        auto* top = engine::GameObject::Create("TopInfo", go->GetTransform());
        h->topInfo = top->AddComponent<ExchangeHouseTopInfo>();
        h->topInfo->infoRoot = top->GetTransform();
        // Each row gets its item component and its text, linked here because Prices reads the text
        // through convertValue.
        engine::Template::Register("TestExchangeRow", [](engine::GameObject& row) {
            row.AddComponent<ExchangeHouseTopItem>()->convertValue = row.AddComponent<engine::ui::Text>();
        });
        h->topInfo->infoItem = engine::Template::Get("TestExchangeRow");
        h->triggerPointView = engine::GameObject::Create("TriggerPoint", go->GetTransform())->AddComponent<TriggerPointView>();
        h->animStageController = go->AddComponent<ExchangeAnimStageController>();
        auto* bubble = engine::GameObject::Create("Bubble", go->GetTransform());
        h->animStageController->bubble = bubble->AddComponent<BubbleTipDisplay>();
        h->animStageController->bubble->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
        h->animStageController->stateSwitcher = go->AddComponent<ExchangeStateSwitcher>();
        // The order matters: index 0 is the closed look and index 1 the opened one, as Look and
        // the switcher's Current use them. Only the closed mesh starts active.
        for (const char* look : {"Closed", "Opened"}) {
            auto* mesh = engine::GameObject::Create(look, go->GetTransform());
            // Turned into a string so that the characters are compared, not two pointers.
            mesh->SetActive(look == std::string("Closed"));
            h->animStageController->stateSwitcher->stateSwitcherVMs.push_back({mesh, {}});
        }
        auto* mixer = go->AddComponent<ExchangeAnimMixer>();
        mixer->mixer = go->AddComponent<engine::AnimationPlayer>();
        h->animStageController->stateSwitcher->exchange = mixer;
        h->id = elementId;
        // Init runs last, when the id, panel, bubble and doors it works with are all in place.
        h->Init(ElementDataProfile{}, profile);
        return h;
    }
    // Calls both listeners directly, the entity first and its stage controller second, so no
    // collider or movement is needed.
    void Walk(ExchangeEntity* h, bool in) {
        for (ITriggerListener* l : std::initializer_list<ITriggerListener*>{h, h->animStageController}) {
            if (in) l->OnActorEnter(player);
            else l->OnActorExit(player);
        }
    }
    // Puts the whole count in the first storage and zero in the others, so the total is exactly
    // count: with three storages, 2 becomes 2, 0, 0.
    void SetHeld(int32_t key, int64_t count) {
        const auto all = ItemStorageSet::Player().All();
        for (size_t i = 0; i < all.size(); ++i) ItemStorageOps::SetCount(*all[i], key, i == 0 ? count : 0);
    }
    // Runs a frame so that waiting requests are counted too. The result is a running total, so
    // callers compare it with an earlier one.
    size_t Exchanges() {
        Frames(1);
        return OperationsOf(public_::ElementOperateExchange).size();
    }
    // A negative value matches an entry of the kind whatever its value.
    bool Journalled(Kind kind, int value = -1) const {
        for (const auto& e : engine::EffectJournal::Entries())
            if (e.kind == kind && (value < 0 || e.value == value)) return true;
        return false;
    }
    const std::string& Door(ExchangeEntity* h) const {
        return h->animStageController->stateSwitcher->exchange->mixer->Current();
    }
    static engine::GameObject* Look(ExchangeEntity* h, int state) {
        return h->animStageController->stateSwitcher->stateSwitcherVMs[static_cast<size_t>(state)].mesh;
    }
    // The panel shown again: the reward counts of its rows.
    static std::vector<std::string> Prices(ExchangeEntity* h) {
        engine::GameObject* top = h->topInfo->GetGameObject();
        // Hiding and showing the panel makes it take up changed prices; a dirty panel keeps its
        // old rows until then.
        top->SetActive(false);
        top->SetActive(true);
        std::vector<std::string> out;
        for (size_t i = 0; i < h->topInfo->RowCount(); ++i) out.push_back(h->topInfo->Row(i)->convertValue->text);
        return out;
    }
    ExchangeEntity* house = nullptr;
};

TEST_F(ExchangeHouseTest, EnteringWithNoGoodStaysClosedSilentlyButStillSendsTheExchange) {
    EXPECT_EQ(house->animStageController->bubble->IconId(), kRewardKey);
    EXPECT_EQ(Prices(house), std::vector<std::string>{"5"});
    engine::EffectJournal::Clear();
    // Taken before the walk, so exchanges already sent during setup are not counted as this
    // entry's.
    const size_t before = Exchanges();
    Walk(house, true);
    EXPECT_EQ(Exchanges() - before, 1u);
    EXPECT_TRUE(house->triggerPointView->Shown());
    EXPECT_EQ(house->animStageController->state, ExchangeState::Default);
    EXPECT_FALSE(house->animStageController->bubble->Shown());
    EXPECT_TRUE(std::count(player->soundsPlayed.begin(), player->soundsPlayed.end(), "shop") == 0);
    EXPECT_FALSE(Journalled(Kind::Haptic, 10));
}

TEST_F(ExchangeHouseTest, AGoodPickedUpInsideOpensTheDoorsAndLeavingClosesThemForGood) {
    Walk(house, true);
    SetHeld(kGood, 2);  // picked up while inside
    EXPECT_EQ(house->animStageController->state, ExchangeState::Open);
    EXPECT_TRUE(house->animStageController->bubble->Shown());
    EXPECT_EQ(Door(house), "open");
    EXPECT_TRUE(Look(house, 1)->ActiveSelf());
    // The player still holds two goods here, so it is the exit alone that closes the doors.
    Walk(house, false);
    EXPECT_FALSE(house->triggerPointView->Shown());
    EXPECT_EQ(house->animStageController->state, ExchangeState::Default);
    EXPECT_EQ(Door(house), "close");
    // Dropping to none first makes the next call a change from nothing to something, the very
    // change that opened the doors from inside.
    SetHeld(kGood, 0);
    SetHeld(kGood, 3);  // outside: no refresh
    EXPECT_EQ(house->animStageController->stateSwitcher->Current(), 0);
    EXPECT_EQ(house->animStageController->state, ExchangeState::Default);

    // Entering with a good: the sound and the pulse, and the doors open at once.
    engine::EffectJournal::Clear();
    Walk(house, true);
    EXPECT_EQ(player->soundsPlayed.back(), "shop");
    EXPECT_TRUE(Journalled(Kind::Haptic, 10));
    EXPECT_EQ(Door(house), "open");
}

TEST_F(ExchangeHouseTest, AHouseNotBuiltStaysClosed) {
    ExchangeEntity* site = Make(kSite);  // level 0
    // The good is held before entering, so only the site's missing level can keep the doors shut.
    SetHeld(kGood, 2);
    Walk(site, true);
    EXPECT_EQ(site->animStageController->state, ExchangeState::Default);
    Walk(site, false);
}

TEST_F(ExchangeHouseTest, ASalePriceBuffRefreshesThePanel) {
    ASSERT_TRUE(Land().Buffs && Land().Buffs->sale);
    EXPECT_EQ(Prices(house), std::vector<std::string>{"5"});
    // 5 plus 3.7 is 8.7, shown as 8; rounding to the nearest would give 9.
    Land().Buffs->sale->addPrice.SetItem(kGood, 3.7f);
    EXPECT_TRUE(house->topInfo->dirty);
    EXPECT_EQ(Prices(house), std::vector<std::string>{"8"});  // the bonus cut toward zero
    EXPECT_FALSE(house->topInfo->dirty);
}

TEST_F(ExchangeHouseTest, AnAnswerPresentsOnlyTheCostsThatHaveAProduct) {
    response::ElementOperateResp resp;
    resp.set_behavior(public_::ElementOperateExchange);
    response::OperateDetailResp detail;
    // Costs and products pair up by position: three costs against two products leave the third
    // cost without a partner, so two effects fly.
    for (int i = 0; i < 3; ++i) detail.add_costs()->set_count(1);
    for (int i = 0; i < 2; ++i) detail.add_products()->set_count(5);
    engine::EffectJournal::Clear();
    house->OnOperateResp(resp, detail);
    int shown = 0;
    for (const auto& e : engine::EffectJournal::Entries()) shown += e.kind == Kind::Effect && e.name == "ExchangeFly";
    EXPECT_EQ(shown, 2);
    // The same three costs and two products go in again, so the silence comes from the behaviour
    // alone.
    resp.set_behavior(public_::ElementOperateCropUpdate);
    engine::EffectJournal::Clear();
    house->OnOperateResp(resp, detail);
    EXPECT_TRUE(engine::EffectJournal::Entries().empty());
}

}  // namespace
}  // namespace homeland_views_test
