// A worker's back load: counted per key up to a capacity, models stacked in two columns by the
// item's mount, items without a back model counted but leaving their slot to the next model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/app/ConfigTables.h"
#include "game/homeland/BackItemManager.h"
#include "model/Resource.h"

namespace {

using ::Core::Model::WorldV2::Resource::AssetsModel;

// Carrot and plank are plain items, log and sack carry the sling tag, and kBare has a record but
// no back model.
constexpr int32_t kCarrot = 2101, kPlank = 2102, kLog = 2201, kSack = 2301, kBare = 2401;

class BackItemManagerTest : public ::testing::Test {
protected:
    BackItemManagerTest() {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // ConfigTables::Res is shared by the whole test program, so the current table is kept here
        // and put back by the destructor.
        savedRes_ = ConfigTables::Res;
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        Model(kCarrot, "backtest_carrot", false);
        Model(kPlank, "backtest_plank", false);
        Model(kLog, "backtest_log", true);
        Model(kSack, "backtest_sack", true);
        Model(kBare, "backtest_bare", false, false);  // a record without a "_back" template
        back = engine::GameObject::Create("Worker")->AddComponent<BackItemManager>();
        // Room for three items, which is why the longest load in the tests below has three keys.
        back->Init(3);
    }
    ~BackItemManagerTest() override {
        // The player goes first, while the test's own resource table is still installed; only then
        // is the saved table restored.
        player_.reset();
        ConfigTables::Res = savedRes_;
        engine::Log::SetConsole(true);
    }
    // Adds one resource record and, unless withBack is false, an empty template under the prefab's
    // name plus "_back". The tag alone marks a sling item.
    static void Model(int32_t key, const std::string& prefab, bool sling, bool withBack = true) {
        auto m = std::make_shared<AssetsModel>();
        m->modelPrefab = prefab;
        if (sling) m->tags.Add(std::string("back_mount_sling"));
        ConfigTables::Res->assetsModel[key] = m;
        if (withBack) engine::Template::Register(prefab + "_back", [](engine::GameObject&) {});
    }
    std::vector<engine::Vector3> Slots() const {
        std::vector<engine::Vector3> at;
        for (const auto& m : back->BackModels()) at.push_back(m->GetTransform()->LocalPosition());
        return at;
    }

    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes_;
    // Owned by the Worker game object, not by the fixture.
    BackItemManager* back = nullptr;
};

void ExpectSlots(const std::vector<engine::Vector3>& got, const std::vector<engine::Vector3>& want) {
    // Fatal, because the loop indexes got by want's size. It leaves only this helper, not the
    // calling test.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << i;
    }
}

TEST_F(BackItemManagerTest, ModelsStackByTheirMount) {
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        std::vector<engine::Vector3> slots;
    };
    // Slots fill column first. For plain items slot 1 is 0.25 to the side and slot 2 begins the
    // next row 0.35 up. For sling items slot 1 is 0.25 back in depth, and the log's next row is
    // only 0.1 up. Carrot, bare, plank puts the plank in slot 1, not slot 2.
    const Case cases[] = {
        {"plain crops fill two columns a row", {kCarrot, kCarrot, kCarrot}, {{0, 0, 0}, {0.25f, 0, 0}, {0, 0.35f, 0}}},
        {"sling items stack in depth", {kSack, kSack}, {{0, 0, 0}, {0, 0, -0.25f}}},
        {"the low sling item also lowers its rows", {kLog, kLog, kLog}, {{0, 0, 0}, {0, 0, -0.25f}, {0, 0.1f, 0}}},
        {"an item without a back model leaves its slot to the next",
         {kCarrot, kBare, kPlank},
         {{0, 0, 0}, {0.25f, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager serves all cases, so without this the previous load would still hold slots
        // and capacity.
        back->Clear();
        for (int32_t key : c.keys) back->AddItem(key);
        // Counts keys, not models: the last case carries 3 items but shows 2.
        EXPECT_EQ(back->Carried(), static_cast<int32_t>(c.keys.size()));
        ExpectSlots(Slots(), c.slots);
        for (const auto& m : back->BackModels()) EXPECT_EQ(m->GetTransform()->Parent(), back->GetTransform());
    }
}

TEST_F(BackItemManagerTest, CountsFillTheBagAndClearEmptiesIt) {
    back->AddItem(kCarrot);
    back->AddItem(kBare);  // counted without a model
    EXPECT_FALSE(back->IsFull());
    back->AddItem(kCarrot);
    EXPECT_TRUE(back->IsFull());
    // Two carrots and one bare item make the capacity of 3, so an item that shows nothing still
    // takes room.
    EXPECT_EQ(back->Counts(), (std::map<int32_t, int64_t>{{kCarrot, 2}, {kBare, 1}}));
    // A copy of the references, needed because Clear empties the manager's own list. A reference
    // tests false once its object is destroyed.
    std::vector<engine::Ref<engine::GameObject>> shown = back->BackModels();
    ASSERT_EQ(shown.size(), 2u);

    back->Clear();
    // Lets a frame pass before the references are checked, so destruction put off to the end of a
    // frame has happened too.
    player_->Tick(0.1f);
    EXPECT_FALSE(back->IsFull());
    EXPECT_TRUE(back->Counts().empty());
    EXPECT_TRUE(back->BackModels().empty());
    for (const auto& m : shown) EXPECT_FALSE(m) << "a back model outlived the store";
    // The next load starts again at the first slot.
    back->AddItem(kPlank);
    ExpectSlots(Slots(), {{0, 0, 0}});
}

}  // namespace
