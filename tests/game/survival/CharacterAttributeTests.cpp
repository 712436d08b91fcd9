// Character attributes: base x (1 + role factor + bonus), the land's role factors bound by the
// character's element id and followed while they change, the player's base values from its role.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "game/survival/CharacterAttributes.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterPlayer.h"
#include "model/Effect.h"
#include "model/RoleBird.h"

namespace {

using Detail = ::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail;
// The attribute maps are keyed by int32_t, so the enum is converted once here and reused as the
// key on both the base and the factor side.
constexpr int32_t kSpeed = static_cast<int32_t>(BasicAttr::MoveSpeed);

// Smallest concrete Character: it stands still and faces +z, leaving the attribute code as the
// part under test. The id 300 matters, because a factor detail is bound when its key in the land's
// table equals this id.
class Walker : public Character {
public:
    int32_t id = 300;
    int32_t Id() const override { return id; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return false; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {0, 0, 1}; }
};

class CharacterAttributeTest : public ::testing::Test {
protected:
    CharacterAttributeTest() {
        engine::Log::SetConsole(false);
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        HomelandContext::Reset();
    }
    ~CharacterAttributeTest() override {
        frames.reset();
        HomelandContext::Reset();
        ConfigTables::Reset();
        engine::Log::SetConsole(true);
    }
    // Returns a reference to the land's own table, so a SetItem made through it reaches whatever
    // the character has bound to; a copy would change nothing it can see.
    auto& Factors() { return HomelandContext::LandDetail->Buffs->roleFactor->factorDetail; }
    static std::shared_ptr<Detail> DetailWith(float speedFactor) {
        auto d = std::make_shared<Detail>();
        d->attrFactor.SetItem(kSpeed, speedFactor);
        return d;
    }
    std::unique_ptr<engine::Player> frames;
};

// Traces one character through every term: 5 x (1 + 0.2) = 6, then 5 x (1 + 0.2 + 0.1) = 6.5, then
// 5 x (1 + 0.4 + 0.1) = 7.5. Factor and bonus are summed before the multiplication, not multiplied
// with each other.
TEST_F(CharacterAttributeTest, FactorAndBonusAddUpAndTheDetailIsFollowed) {
    Factors().SetItem(300, DetailWith(0.2f));
    auto* w = engine::GameObject::Create("w")->AddComponent<Walker>();
    w->Data().BaseAttributes[kSpeed] = 5;
    w->Init();
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 6.0f);
    w->AddBonusEffect(BasicAttr::MoveSpeed, 0.1f, 10);
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 6.5f);
    // Changes a value inside the bound detail without replacing the detail, so the outer table
    // gets no new entry. The final value moves just because the character follows the detail
    // itself.
    Factors().Item(300)->attrFactor.SetItem(kSpeed, 0.4f);
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 7.5f);
    // No base value: no final value.
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::FishingRate), 0.0f);
    w->Release();
    Factors().Item(300)->attrFactor.SetItem(kSpeed, 1.0f);  // unbound: no longer followed
    // Following the factor 1.0 would give 5 x 2.1 = 10.5. Staying at 7.5 shows that Release ends
    // the following but keeps the last computed value.
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 7.5f);
}

// The reverse order of the test above: Init finds no detail for id 300, so the factor counts as 0
// and the character has to watch the table for a later entry.
TEST_F(CharacterAttributeTest, ADetailAddedAfterBindingCountsAtOnce) {
    auto* w = engine::GameObject::Create("w")->AddComponent<Walker>();
    w->Data().BaseAttributes[kSpeed] = 5;
    w->Init();
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 5.0f);
    Factors().SetItem(999, DetailWith(3.0f));  // another character's
    // An entry under a foreign key must not be picked up: 3.0 would have raised the speed to 5 x 4
    // = 20.
    EXPECT_EQ(w->Data().FactorDetail, nullptr);
    Factors().SetItem(300, DetailWith(0.2f));
    ASSERT_NE(w->Data().FactorDetail, nullptr);
    EXPECT_FLOAT_EQ(w->Attributes().FinalValue(BasicAttr::MoveSpeed), 6.0f);
    w->Release();
}

TEST_F(CharacterAttributeTest, ThePlayersBaseValuesComeFromItsRole) {
    ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
    auto role = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>();
    role->basicAttr.Set(public_::BasicAttr(kSpeed), 4.0f);
    ConfigTables::Roles->playerRoleCfg.Set(106, role);
    auto* p = engine::GameObject::Create("p")->AddComponent<CharacterPlayer>();
    // The id must be set before Init, which uses it to find the role registered under 106.
    p->id = 106;
    p->Init();
    EXPECT_FLOAT_EQ(p->Attributes().BaseValue(BasicAttr::MoveSpeed), 4.0f);
    // With no factor and no bonus the final value is 4 x (1 + 0 + 0), the base itself.
    EXPECT_FLOAT_EQ(p->Attributes().FinalValue(BasicAttr::MoveSpeed), 4.0f);
    p->Release();
}

}  // namespace
