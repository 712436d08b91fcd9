// Gifts against the sandbox's claim rule: the bubble, the tap, the server's grant or refusal;
// payloads from other players; the floating entity; the gift road.
#include <cmath>

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "game/items/ItemStorageAccess.h"
#include "game/exposure/ui/ExposureGiftRoad.h"
#include "game/exposure/ExposurePayloads.h"
#include "protocol/codec/Base64Message.h"
#include "tests/game/exposure/ExposureFixture.h"
#include "tests/ui/TapButton.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/SocialInfoCache.h"
#include "social/sdk/SocialSdk.h"

namespace exposure_test {
namespace {

// Starts each test with the sandbox's gift already placed on one of three spots around the player.
// The order in SetUp matters: the user's id comes first, then the spots, the player's tile and the
// synced records, and Init comes last so that it finds them all.
class ExposureGiftTest : public ExposureTest {
protected:
    void SetUp() override {
        // The same id is used to seed and answer on the server, so the client and the sandbox
        // agree on whose gift it is.
        Com::Vantor::SocialSdk::SocialSdk::GetSelfUserIdFunc = [] { return std::string(kUser); };
        ExposureTest::SetUp();
        for (int32_t id : {11, 12, 13}) AddElement(id, 1);
        StandOn(1);
        LogInWithSandboxExposures();
        manager->Init(&area);
    }
    void TearDown() override {
        // The base goes first so that the manager and its entities are gone before the cache and
        // the id function are taken away.
        ExposureTest::TearDown();
        SocialInfoCache::ClearMemory();  // the sender's record made by the lookup
        Com::Vantor::SocialSdk::SocialSdk::GetSelfUserIdFunc = nullptr;
    }
    // Looks the trigger up afresh on each call and gives null once the entity is gone, so a
    // pointer kept from before a claim does not stand for a gift placed again later.
    ExposureTriggerGift* Gift() const { return TriggerOf<ExposureTriggerGift>(ExposureScenario::kGiftExposure); }
    static int64_t Coins() { return ItemStorageAccess::GetCount(kCoinKey); }
};

TEST_F(ExposureGiftTest, TheBubbleFadesInAndOutWithThePlayer) {
    ExposureTriggerGift* gift = Gift();
    ASSERT_NE(gift, nullptr);
    ExposureBubble* bubble = gift->Bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
    // The sender as the local user records know it.
    auto* giftBubble = dynamic_cast<ExposureBubbleGift*>(bubble);
    ASSERT_TRUE(giftBubble && giftBubble->senderName && giftBubble->senderHead);
    EXPECT_EQ(giftBubble->senderId, "2");
    const auto sender = SocialInfoCache::GetUser("2").first;
    // Checked on its own because the comparison below would also pass if both names were empty.
    EXPECT_FALSE(giftBubble->senderName->ShownName().empty());
    EXPECT_EQ(giftBubble->senderName->ShownName(), sender.DisplayName());
    EXPECT_EQ(giftBubble->senderHead->currentUrl, sender.FaceURL);

    gift->OnPlayerEnter();
    EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
    Tick(0.1f);
    // Five steps of 0.02 s lie inside the fade, and the wide bounds leave its curve open. The next
    // six steps bring the time to 0.22 s, by which the fade must have ended.
    EXPECT_GT(bubble->canvasGroup->alpha, 0.2f);
    EXPECT_LT(bubble->canvasGroup->alpha, 0.8f);
    Tick(0.12f);
    EXPECT_FLOAT_EQ(bubble->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(bubble->GetTransform()->LocalScale().x, 1.0f);

    gift->OnPlayerExit();
    // Taps are cut off at once on leaving, while the bubble is still active and fading; it is
    // switched off only when the fade is over.
    EXPECT_FALSE(bubble->canvasGroup->blocksRaycasts);
    Tick(0.1f);
    EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
    Tick(0.12f);
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(bubble->canvasGroup->alpha, 0.0f);
}

TEST_F(ExposureGiftTest, ATapClaimsOnceAndTheBagMovesOnlyByTheServersAnswer) {
    ExposureTriggerGift* gift = Gift();
    ASSERT_NE(gift, nullptr);
    // Read before the tap, since the entity can no longer be looked up afterwards.
    const int32_t spot = EntityOf(ExposureScenario::kGiftExposure)->VirtualPointId;
    ExposureBubble* bubble = gift->Bubble();
    EXPECT_FALSE(TapButton(bubble->GetGameObject(), ""));  // hidden: not tappable
    EXPECT_TRUE(sent.empty());

    gift->OnPlayerEnter();
    EXPECT_TRUE(TapButton(bubble->GetGameObject(), ""));
    // The bubble's object is still used here although the entity has been claimed, so a tap must
    // not free it on the spot. The single id in Claimed shows that this tap sent nothing.
    TapButton(bubble->GetGameObject(), "");  // a second tap before the entity is gone
    EXPECT_EQ(manager->EntityOf(ExposureScenario::kGiftExposure), nullptr);
    EXPECT_FALSE(manager->OccupiedSpots().Contains(spot));
    EXPECT_EQ(Claimed(), (std::vector<std::string>{ExposureScenario::kGiftId}));
    EXPECT_EQ(engine::EffectJournal::Names(engine::EffectJournal::Kind::Sound), (std::vector<std::string>{"get_gift"}));
    EXPECT_EQ(Coins(), 0);  // nothing credited before the server grants it

    Answer();
    EXPECT_EQ(Coins(), ExposureScenario::kGiftCoins);
    EXPECT_EQ(RecordOf(ExposureScenario::kGiftExposure), nullptr);
    EXPECT_EQ(scenario.Grants(), 1);
    // Gives the manager time to place the gift again by mistake; with the record gone it must not.
    Tick(0.1f);
    EXPECT_EQ(manager->EntityOf(ExposureScenario::kGiftExposure), nullptr);
}

TEST_F(ExposureGiftTest, AGiftClaimedMeanwhileKeepsTheBagAndIsPlacedAgain) {
    // The server no longer holds the gift while the client still shows it, so the claim is sent as
    // usual and then refused.
    scenario.Withdraw(kUser, ExposureScenario::kGiftId);
    Gift()->OnPlayerEnter();
    EXPECT_TRUE(TapButton(Gift()->Bubble()->GetGameObject(), ""));
    // Shows that the entity was really taken away by the tap, so the one found after Answer was
    // placed anew by the refusal.
    ASSERT_EQ(manager->EntityOf(ExposureScenario::kGiftExposure), nullptr);
    Answer();
    EXPECT_EQ(Coins(), 0);
    ASSERT_NE(manager->EntityOf(ExposureScenario::kGiftExposure), nullptr);
    EXPECT_EQ(RecordOf(ExposureScenario::kGiftExposure)->exhibitState, 0);
    EXPECT_EQ(scenario.Grants(), 0);
}

TEST_F(ExposureGiftTest, TheSandboxGrantsOnlyAGiftItHoldsForThisUserOnce) {
    // Asks the scenario directly, past the client: sent, GameData and the bag stay as they are,
    // which is why the coins are checked in the server's record at the end.
    auto answer = [&](std::vector<std::string> ids, const std::string& user = kUser) {
        request::UserGiftClaimReq req;
        for (const auto& id : ids) req.add_ids(id);
        return scenario.Answer(server, user, req.SerializeAsString());
    };
    // The refusals come before the grant, while the gift is still held, so they are due to the
    // wrong user, id or request and not to an earlier claim.
    EXPECT_EQ(answer({ExposureScenario::kGiftId}, "999").at(0).errcode(), ExposureScenario::kErrNoGift);
    EXPECT_EQ(answer({"gift_unknown"}).at(0).errcode(), ExposureScenario::kErrNoGift);
    // In both bytes the bit for "more follows" is set, so the first field's tag never ends and the
    // message cannot be parsed.
    EXPECT_EQ(scenario.Answer(server, kUser, "\xff\xff").at(0).errcode(), ExposureScenario::kErrBadRequest);
    EXPECT_EQ(answer({}).at(0).errcode(), ExposureScenario::kErrBadRequest);
    // The same id twice in one request must pay once: the count below is kGiftCoins and not double
    // that.
    const auto granted = answer({ExposureScenario::kGiftId, ExposureScenario::kGiftId});
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].errcode(), 1);
    EXPECT_EQ(answer({ExposureScenario::kGiftId}).at(0).errcode(), ExposureScenario::kErrNoGift);
    EXPECT_EQ(scenario.Grants(), 1);
    const auto* coins = server.baseData->items.Find(kCoinKey);
    // Find yields a pointer to a stored pointer, so both a missing key and an empty entry are
    // ruled out before the count is read.
    ASSERT_TRUE(coins && *coins);
    EXPECT_EQ((*coins)->count, ExposureScenario::kGiftCoins);
}

TEST_F(ExposureGiftTest, TheRoadWalksInTapsAndReportsTheAnswer) {
    ExposureGiftRoad road(*manager, kCoinKey);
    EXPECT_EQ(road.Step(), ExposureGiftRoad::State::Approached);
    EXPECT_EQ(road.Step(), ExposureGiftRoad::State::Claimed);
    EXPECT_EQ(road.Request(), "user.gift.claim [gift_1]");
    // Without an answer a further step only waits. That it sends no second claim is shown by
    // answered being 1 at the end.
    EXPECT_EQ(road.Step(), ExposureGiftRoad::State::Claimed);
    Answer();
    EXPECT_EQ(road.Step(), ExposureGiftRoad::State::Granted);
    EXPECT_EQ(road.Summary(), "user.gift.claim [gift_1] -> granted; bag 101: 0 -> 100");
    EXPECT_EQ(answered, 1u);
}

TEST_F(ExposureGiftTest, TheMeshSpinsAndBobsEndlessly) {
    ExposureEntityBase* entity = EntityOf(ExposureScenario::kGiftExposure);
    ASSERT_NE(entity, nullptr);
    engine::Transform* mesh = entity->meshRoot;
    const float y0 = mesh->LocalPosition().y;
    // The bob takes 3 s: up by 0.5 in the first 1.5 s and back to y0 in the next. The turn takes
    // 3.5 s, so the two are checked at different moments of one running clock.
    Tick(1.5f, 0.01f);
    EXPECT_NEAR(mesh->LocalPosition().y, y0 + 0.5f, 0.02f);  // the spot stands at height 0
    Tick(1.5f, 0.01f);
    EXPECT_NEAR(mesh->LocalPosition().y, y0, 0.02f);
    Tick(0.5f, 0.01f);  // 3.5 s: one whole turn
    const float yaw = mesh->LocalEulerAngles().y;
    // After a whole turn the yaw may read just above 0 or just below 360, so both sides are
    // accepted.
    EXPECT_TRUE(yaw < 2.0f || yaw > 358.0f) << yaw;
    // 5.25 s in all is one and a half turns of 3.5 s, or 540 degrees, which reads as 180.
    Tick(1.75f, 0.01f);
    EXPECT_NEAR(mesh->LocalEulerAngles().y, 180.0f, 2.0f);
}

// ---- payloads from other players ----

std::string Gift(const std::vector<std::tuple<int32_t, int32_t, int64_t>>& items, std::string id = "g") {
    // Inside the tests of ExposureGiftTest the fixture's own Gift hides this function; it is
    // reached from the plain payload test. The tuples hold item id, type and count, in that order.
    public_::GiftExposureExt ext;
    ext.set_id(std::move(id));
    ext.set_sendid("2");
    for (auto [itemId, type, count] : items) {
        auto* item = ext.add_items();
        item->set_id(itemId);
        item->set_type(type);
        item->set_count(count);
    }
    return protocol::ToBase64Text(ext);
}

TEST(ExposurePayloadTest, ABadGiftPayloadIsRefusedAndLoggedWithTheExposure) {
    public_::ToolExposureExt tool;
    // Properly encoded but a message of another kind, so the decoder has to tell it by its
    // content.
    tool.set_id(7);
    const std::string whole = Gift({{1, 1, 5}});
    // One item above the limit, each of them valid alone, so only the number of items can cause
    // the refusal.
    std::vector<std::tuple<int32_t, int32_t, int64_t>> many(ExposurePayloads::kMaxGiftItems + 1, {1, 1, 1});
    // The later cases differ from the good payload in one respect. The item id 30'000'000 itself
    // fits in 32 bits; it is the key made from it that does not.
    struct Case {
        const char* name;
        std::string ext;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "%%%not base64%%%"},
        {"truncated", protocol::ToBase64Text(public_::GiftExposureExt()) + whole.substr(0, whole.size() / 2)},
        {"foreign", protocol::ToBase64Text(tool)},
        {"no gift id", Gift({{1, 1, 5}}, "")},
        {"a key beyond 32 bits", Gift({{30'000'000, 1, 5}})},
        {"a type beyond the key", Gift({{1, 100, 5}})},
        {"a negative count", Gift({{1, 1, -5}})},
        {"too many items", Gift(many)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a warning left by the case before cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(ExposurePayloads::DecodeGift("exp_42", c.ext).has_value());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "exp_42"));
    }
    // Shows that the refusals above come from the changed parts and not from a decoder that
    // refuses everything.
    const auto good = ExposurePayloads::DecodeGift("exp_42", whole);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->items(0).count(), 5);
    EXPECT_FALSE(ExposurePayloads::DecodeProp("p", protocol::ToBase64Text(public_::ToolExposureExt())).has_value());
    EXPECT_FALSE(ExposurePayloads::DecodeToy("t", "").has_value());
}

// Uses the base fixture without the sandbox's login, so the bad record is the only one, and it
// arrives after Init as it would during play.
TEST_F(ExposureTest, AGiftWithABadPayloadStaysInertAndSendsNothing) {
    AddElement(11, 1);
    StandOn(1);
    manager->Init(&area);
    // Opened before Put, because the warning is logged while the new entity takes in its payload.
    engine::LogCapture log;
    Put(Record("bad", ExposureScenario::kGiftTemplate, 1, "####"));
    auto* gift = TriggerOf<ExposureTriggerGift>("bad");
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->Armed());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "bad"));
    // Entering must not show the bubble of an unarmed gift, so there is nothing to tap and no
    // claim; the entity itself stays placed.
    gift->OnPlayerEnter();
    EXPECT_FALSE(TapButton(gift->Bubble()->GetGameObject(), ""));
    EXPECT_FALSE(gift->Bubble()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(manager->EntityOf("bad"), nullptr);
}

}  // namespace
}  // namespace exposure_test
