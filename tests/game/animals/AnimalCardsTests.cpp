// The animal card drawn from its model (marks, dimmed tint, stars, rarity, icon), its click and
// guide registration; the merge slot's two looks, the star slots and the rarity badge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/app/ConfigTables.h"
#include "game/guide/GuideManager.h"
#include "game/animals/AnimalQuery.h"
#include "game/items/ui/ResStars.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "model/Resource.h"
#include "model/RoleBird.h"

namespace {

// SetUp puts this id in the asset table with rarity 2; the frame and badge checks below rest on
// that entry.
constexpr int32_t kFoxModel = 20102;
const engine::Color kWhite{1, 1, 1, 1};

// The name is what identifies a sprite in these tests, since the checks compare sprite->name.
std::shared_ptr<engine::ui::Sprite> Sprite(const std::string& name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = name;
    return s;
}

// Swaps in small global config tables for each test and keeps a list of the root objects to
// destroy afterwards. Card builds and wires a card by hand, Model makes the data it is set up
// with, and the Shown helpers read back what the card switched on.
class AnimalCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset table is shared global state, so the previous one is kept here and put back by
        // TearDown; otherwise later tests would read the single fox entry.
        savedRes_ = ConfigTables::Res;
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        auto fox = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        fox->rarity = 2;
        ConfigTables::Res->assetsModel.Set(kFoxModel, fox);
        AnimalQuery::RoleConfig = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        // The maximum of 3 decides how many star slots AnimalStarDisplay opens, which the star
        // test checks against five slots.
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 3;
    }
    void TearDown() override {
        // Objects go before the tables are put back, so whatever they do while being destroyed
        // still sees the tables they were set up with.
        for (auto* go : made_) engine::DestroyImmediate(go);
        AnimalQuery::RoleConfig = nullptr;
        ConfigTables::Res = savedRes_;
    }
    template <class T>
    T* Part(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->GetTransform())->AddComponent<T>();
    }
    // Objects made here belong to the fixture and are destroyed in TearDown. A test that destroys
    // one itself must take it out of made_ first, or it would be destroyed twice.
    engine::GameObject* Root(const char* name) {
        made_.push_back(engine::GameObject::Create(name));
        return made_.back();
    }
    AnimalAdapterItem* Card() {
        auto* go = Root("Card");
        auto* card = go->AddComponent<AnimalAdapterItem>();
        card->displayItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go->GetTransform()));
        auto* rarity = Part<ResCardRarity>(go, "Rarity");
        // The Image sits on the same object as the rarity view, and the four sprites below cover
        // rarities 0 to 3, so the fox's rarity 2 is within range.
        rarity->GetGameObject()->AddComponent<engine::ui::Image>();
        for (int i = 0; i < 4; ++i) rarity->sprites.push_back(Sprite("frame_" + std::to_string(i)));
        card->displayRarity = engine::Ref<ResCardRarity>(rarity);
        auto* stars = Part<ResStars>(go, "Stars");
        // Index 0 is the normal star colour and index 1 the dimmed one. The dimmed grey, 0.3,
        // differs from the card's darkColor of 0.4, so mixing up the two would show.
        stars->starColors = {kWhite, {0.3f, 0.3f, 0.3f, 1}};
        card->displayStars = engine::Ref<ResStars>(stars);
        card->upMark = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(go, "Up"));
        card->deployedBG = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(go, "DeployedBg"));
        card->deployed = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(go, "Deployed"));
        card->redDot = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(go, "RedDot"));
        card->darkColor = {0.4f, 0.4f, 0.4f, 1};
        for (auto* part : {&card->selectIcon, &card->selectBorder, &card->selectMask})
            *part = engine::Ref<engine::GameObject>(engine::GameObject::Create("Select", go->GetTransform()));
        return card;
    }
    // Fills in just the animal's id, model and star; the marks and the guide keep the defaults of
    // AnimalListItemData until a test sets them.
    static AnimalCardModel Model(int32_t id, int32_t modelId, int32_t star) {
        auto m = std::make_shared<AnimalListItemData>();
        m->Animal = std::make_shared<::Core::Model::Animal::AnimalData>();
        m->Animal->id = id;
        m->Animal->modelId = modelId;
        m->Animal->star = star;
        return m;
    }
    // ActiveSelf is the object's own flag, so a mark is judged by what Setup did to it and not by
    // whether its parents are active.
    static bool Shown(const engine::Ref<engine::ui::Image>& i) { return i->GetGameObject()->ActiveSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g->ActiveSelf(); }

    std::vector<engine::GameObject*> made_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes_;
};

TEST_F(AnimalCardsTest, ACardDrawsItsModelsMarksTintStarsRarityAndIcon) {
    AnimalAdapterItem* card = Card();
    struct Case {
        // Each flag is on in some rows and off in others. One card serves the four rows, so it
        // also has to switch marks off again: the selection is lit in the second and third rows
        // and must be gone in the fourth.
        bool selected, dimmed, deployed, canUpgrade, redDot;
    } cases[] = {{false, false, false, false, false}, {true, false, true, true, false}, {true, true, true, false, true}, {false, true, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.dimmed << c.deployed << c.canUpgrade << c.redDot);
        auto m = Model(7, kFoxModel, 2);
        m->Selected = c.selected;
        m->Dimmed = c.dimmed;
        m->Deployed = c.deployed;
        m->CanUpgrade = c.canUpgrade;
        m->RedDot = c.redDot;
        card->Setup(m, 5);
        EXPECT_EQ(Shown(card->selectMask), c.dimmed);
        EXPECT_EQ(Shown(card->selectBorder), c.selected);
        EXPECT_EQ(Shown(card->selectIcon), c.selected);
        EXPECT_EQ(Shown(card->deployedBG), c.deployed);
        EXPECT_EQ(Shown(card->upMark), c.canUpgrade);
        EXPECT_EQ(Shown(card->redDot), c.redDot);
        // The tint is expected on the three images whether or not they are shown. In the last row
        // the animal is not deployed, yet the dimmed colour must still be on the deployed image.
        const engine::Color tint = c.dimmed ? card->darkColor : kWhite;
        for (const auto* image : {&card->deployed, &card->upMark, &card->redDot}) EXPECT_EQ((*image)->color, tint);
        EXPECT_EQ(card->displayStars->ShownCount(), 2);
        ASSERT_FALSE(card->displayStars->starList.empty());
        auto* star = card->displayStars->starList[0]->GetComponent<engine::ui::Image>();
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->color, card->displayStars->starColors[c.dimmed ? 1 : 0]);
        // The rarity is not in the card's model: the card has to look it up in the asset table by
        // model id, where SetUp stored 2.
        EXPECT_EQ(card->displayRarity->Rarity(), 2);
        EXPECT_EQ(card->displayItem->Key(), kFoxModel);
        EXPECT_EQ(card->displayItem->Item().count(), 1);
    }

    AnimalListItemData* tapped = nullptr;
    // The handler is put on the model, not on the card, and it receives the model by reference, so
    // comparing addresses proves that no copy was passed.
    card->Model->OnClick = [&tapped](AnimalListItemData& d) { tapped = &d; };
    card->OnClick();
    EXPECT_EQ(tapped, card->Model.get());
    card->Model = nullptr;
    card->OnClick();  // no model: nothing
}

TEST_F(AnimalCardsTest, ACardIsAGuideTargetOfItsGuideOrItsModelsUntilDestroyed) {
    AnimalAdapterItem* card = Card();
    // The registry is global and may already hold targets, so the counts are compared with this
    // starting number and not with zero.
    const size_t before = GuideClickRegistry::Count();
    card->Setup(Model(1, kFoxModel, 1), 0);  // no guide
    EXPECT_EQ(GuideClickRegistry::Count(), before);

    // The model made above names no guide, so the card falls back to the guide and step set on the
    // card itself.
    card->GuideId = GuideType::PhoneUnlock;
    card->GuideStep = 2;
    card->Setup(card->Model, 0);
    card->Setup(card->Model, 1);  // registered once
    EXPECT_EQ(GuideClickRegistry::Count(), before + 1);
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::PhoneUnlock, 2), card);
    EXPECT_EQ(card->TargetTransform(), card->GetTransform());
    EXPECT_EQ(card->SortingOrder(), 100);
    EXPECT_EQ(card->SortingLayer(), "UI");

    // This model names a guide of its own, which takes the place of the card's. Setting it up must
    // also drop the old registration, or the card would answer for PhoneUnlock step 2 as well.
    auto guided = Model(2, kFoxModel, 1);
    guided->GuideType = GuideType::CameraUnlock;
    guided->GuideStep = 4;
    card->Setup(guided, 0);
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::PhoneUnlock, 2), nullptr);
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::CameraUnlock, 4), card);

    engine::DestroyImmediate(card->GetGameObject());
    // The card was the single root object and is already destroyed; clearing the list keeps
    // TearDown from destroying it again through a dangling pointer.
    made_.clear();
    EXPECT_EQ(GuideClickRegistry::Count(), before);
}

TEST_F(AnimalCardsTest, MergeSlotsStarSlotsAndTheRarityBadge) {
    auto* slotGo = Root("Slot");
    auto* slot = slotGo->AddComponent<AnimalMergeItem>();
    AnimalAdapterItem* card = Card();
    slot->item = engine::Ref<AnimalAdapterItem>(card);
    slot->NullState = engine::Ref<engine::GameObject>(engine::GameObject::Create("Null", slotGo->GetTransform()));
    slot->ShowState = engine::Ref<engine::GameObject>(engine::GameObject::Create("Show", slotGo->GetTransform()));
    // Model id 0 stands for an empty slot. The card inside is given the model in both cases, so
    // switching between the looks depends on the model id and not on a null model.
    for (int32_t modelId : {0, kFoxModel}) {
        auto m = Model(0, modelId, 1);
        slot->Bind(m);
        EXPECT_EQ(slot->ShowState->ActiveSelf(), modelId != 0) << modelId;
        EXPECT_EQ(slot->NullState->ActiveSelf(), modelId == 0) << modelId;
        EXPECT_EQ(slot->Item()->Model, m);
    }

    auto* starsGo = Root("Stars");
    auto* display = starsGo->AddComponent<AnimalStarDisplay>();
    // Five slots against a maximum star of 3 leave two that have to stay hidden.
    for (int i = 0; i < 5; ++i) {
        auto* info = Part<OneStarInfo>(starsGo, "Slot");
        info->star = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(info->GetGameObject(), "Star"));
        display->startList.emplace_back(info);
    }
    // The slot and the star inside it follow different limits. For a count of 2, slots 0 to 2 are
    // active and stars 0 and 1 are lit; for 5, still three slots are active although the flags of
    // all five stars are on.
    for (int32_t count : {0, 2, 5}) {
        display->Show(count);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(display->startList[i]->GetGameObject()->ActiveSelf(), i < 3) << count << " slot " << i;  // up to the maximum star
            EXPECT_EQ(display->startList[i]->star->GetGameObject()->ActiveSelf(), i < count) << count << " star " << i;
        }
    }

    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_rarity_2", "Rare");
    auto epic = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    epic->rarity = 3;
    // Rarity 3 lies past the two badge sprites set below, which gives the case of a known model
    // without a sprite.
    ConfigTables::Res->assetsModel.Set(30102, epic);
    auto* badgeGo = Root("Badge");
    auto* badge = badgeGo->AddComponent<AssetRarityView>();
    badge->wholeObj = engine::Ref<engine::GameObject>(engine::GameObject::Create("Whole", badgeGo->GetTransform()));
    badge->panelImg = engine::Ref<engine::ui::Image>(Part<engine::ui::Image>(badge->wholeObj.Get(), "Panel"));
    badge->rarityText = engine::Ref<engine::ui::Text>(Part<engine::ui::Text>(badge->wholeObj.Get(), "Text"));
    // The list begins at rarity 1: rarity 2 takes index 1, "rare", while rarity 3 would take index
    // 2, past the end, and leaves the panel without a sprite.
    badge->panelSprite = {Sprite("common"), Sprite("rare")};
    struct Case {
        int32_t modelId;
        bool shown;
        const char* sprite;  // none: no sprite
    } cases[] = {{kFoxModel, true, "rare"}, {30102, true, nullptr}, {99999, false, nullptr}};
    for (const auto& c : cases) {
        badge->Show(c.modelId);
        EXPECT_EQ(badge->wholeObj->ActiveSelf(), c.shown) << c.modelId;
        if (!c.shown) continue;
        if (c.sprite) {
            ASSERT_NE(badge->panelImg->sprite, nullptr);
            EXPECT_EQ(badge->panelImg->sprite->name, c.sprite);
        } else {
            EXPECT_EQ(badge->panelImg->sprite, nullptr) << "past the sprites";
        }
    }
    // The loop ended with the badge hidden by an unknown id, so it is shown again before the text
    // is read. The label key ends in the rarity number, here 2.
    badge->Show(kFoxModel);
    EXPECT_EQ(badge->rarityText->text, "Rare");
}

}  // namespace
