// Typed reads of the land's services and of an element's components; typed exposure data.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/ElementComponents.h"
#include "game/survival/TypedExposureComponent.h"
#include "game/survival/WorldServices.h"
#include "game/homeland/EleEntity.h"
#include "model/Social.h"

namespace {

// These empty subtypes add no behaviour. They give the casts distinct runtime types to accept or
// reject.
struct ActivityLand : LandDetail {};
struct Registry : MapEntityStore {};
struct Game : IHomelandGame {};
struct OtherGame : IHomelandGame {};
struct Canvas : IHomelandCanvas {};
struct OtherCanvas : IHomelandCanvas {};

class TypedAdaptersTest : public ::testing::Test {
protected:
    // The context is static and shared between tests. Resetting on both sides also drops the raw
    // pointers to a test's local objects, which would otherwise dangle into the next test.
    void SetUp() override { HomelandContext::Reset(); }
    void TearDown() override { HomelandContext::Reset(); }
};

TEST_F(TypedAdaptersTest, WorldServicesGiveTheSlotAsTNoneWhenEmptyAndThrowForAnotherType) {
    // Before any land: plain objects, not the subtypes.
    EXPECT_TRUE(WorldServices::GetWorldData<LandDetail>());
    EXPECT_THROW(WorldServices::GetWorldData<ActivityLand>(), engine::InvalidCastException);
    EXPECT_THROW(WorldServices::GetEntityRegistry<Registry>(), engine::InvalidCastException);
    // After a reset the land and map slots hold base objects, so asking for a subtype throws. The
    // game and canvas slots are empty, and an empty slot gives null whatever type is asked for.
    EXPECT_EQ(WorldServices::GetCoreGame<Game>(), nullptr);
    EXPECT_EQ(WorldServices::GetCoreGameCanvas<Canvas>(), nullptr);

    auto land = std::make_shared<ActivityLand>();
    auto registry = std::make_shared<Registry>();
    HomelandContext::LandDetail = land;
    HomelandContext::MapData = registry;
    EXPECT_EQ(WorldServices::GetWorldData<ActivityLand>(), land);
    EXPECT_EQ(WorldServices::GetWorldData<LandDetail>(), land);  // an activity land is world data
    EXPECT_EQ(WorldServices::GetEntityRegistry<Registry>(), registry);
    HomelandContext::LandDetail.reset();
    EXPECT_EQ(WorldServices::GetWorldData<ActivityLand>(), nullptr);

    OtherGame game;
    OtherCanvas canvas;
    HomelandContext::Game = &game;
    HomelandContext::Canvas = &canvas;
    // A filled slot of the wrong type is an error, not a miss: the same call returned null while
    // the slot was empty.
    EXPECT_THROW(WorldServices::GetCoreGame<Game>(), engine::InvalidCastException);
    EXPECT_THROW(WorldServices::GetCoreGameCanvas<Canvas>(), engine::InvalidCastException);
    EXPECT_EQ(WorldServices::GetCoreGame<OtherGame>(), &game);
    EXPECT_EQ(WorldServices::GetCoreGameCanvas<OtherCanvas>(), &canvas);
}

class Marker : public engine::Behaviour {};
class Absent : public engine::Behaviour {};

TEST_F(TypedAdaptersTest, ElementComponentsFindTheEntitysComponentsByElementId) {
    auto* go = engine::GameObject::Create("Element7");
    auto* entity = go->AddComponent<EleEntity>();
    auto* marker = go->AddComponent<Marker>();
    // The lookup starts from this registry entry, so the id must be set here; the object's name
    // plays no part.
    HomelandContext::MapData->Elements().Set(7, engine::Ref<EleEntity>(entity));

    Marker* found = nullptr;
    EXPECT_TRUE(ElementComponents::TryGet(7, found));
    EXPECT_EQ(found, marker);
    EleEntity* self = nullptr;
    EXPECT_TRUE(ElementComponents::TryGet(7, self));  // the entity is a component of its object
    EXPECT_EQ(self, entity);
    Absent* absent = nullptr;
    EXPECT_FALSE(ElementComponents::TryGet(7, absent));
    EXPECT_EQ(absent, nullptr);

    // The pointer starts out non-null to show that a failed lookup clears it instead of leaving
    // the old result.
    found = marker;
    EXPECT_FALSE(ElementComponents::TryGet(8, found));  // no such element: none
    EXPECT_EQ(found, nullptr);
    // The registry still has an entry for 7, but its reference no longer leads to a live object,
    // so the lookup must fail instead of returning a dead component.
    engine::DestroyImmediate(go);
    EXPECT_FALSE(ElementComponents::TryGet(7, found));  // its object is gone
}

// Reads the exposure's `ext` as a number; anything else is refused.
class NumberTrigger : public TypedExposureComponent<int32_t> {
public:
    std::vector<std::string> decoded;  // "id:ext" of each conversion

protected:
    std::optional<int32_t> Decode(std::string_view exposureId, std::string_view ext) override {
        decoded.push_back(std::string(exposureId) + ":" + std::string(ext));
        int32_t value = 0;
        auto [end, error] = std::from_chars(ext.data(), ext.data() + ext.size(), value);
        // Parsing stops at the first character that is not part of the number, so "4x" yields 4
        // with the end short of the text. Requiring the end to match refuses it; empty text
        // already fails with an error.
        if (error != std::errc() || end != ext.data() + ext.size()) return std::nullopt;
        return value;
    }
};

TEST_F(TypedAdaptersTest, TypedExposureDataIsTheConversionOfTheExposuresExt) {
    struct Case {
        const char* ext;  // null: the entity has no exposure record
        std::optional<int32_t> payload;
        const char* decoded;
    } cases[] = {{"42", 42, "e1:42"}, {"4x", std::nullopt, "e1:4x"}, {"", std::nullopt, "e1:"}, {nullptr, std::nullopt, ":"}};
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("Exposure");
        auto* entity = go->AddComponent<ExposureEntity>();
        // Without a record both arguments reach Decode as empty text, which is logged as ":". The
        // conversion is still attempted once.
        if (c.ext) {
            entity->Data = std::make_shared<::Core::Model::Exposure::ExposureData>();
            entity->Data->exposureId = "e1";
            entity->Data->ext = c.ext;
        }
        auto* trigger = go->AddComponent<NumberTrigger>();
        trigger->Init(entity);
        EXPECT_EQ(trigger->entity, entity);
        EXPECT_EQ(trigger->payload, c.payload) << (c.ext ? c.ext : "(none)");
        EXPECT_EQ(trigger->Armed(), c.payload.has_value());
        // A vector of exactly one entry shows that Init converts once and does so before
        // returning.
        EXPECT_EQ(trigger->decoded, std::vector<std::string>{c.decoded});
        engine::DestroyImmediate(go);
    }
    auto* go = engine::GameObject::Create("Exposure");
    auto* trigger = go->AddComponent<NumberTrigger>();
    // A leftover payload must not keep the trigger armed once it is initialised without an entity.
    trigger->payload = 5;
    trigger->Init(nullptr);  // no entity: inert, nothing converted
    EXPECT_FALSE(trigger->Armed());
    EXPECT_TRUE(trigger->decoded.empty());
    engine::DestroyImmediate(go);
}

}  // namespace
