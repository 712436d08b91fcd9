// The animal reward add-on: rarity background and small career icon for animals, hidden otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/app/ConfigTables.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/ui/AnimalProfessionWidget.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "model/Resource.h"
#include "proto/public/public.pb.h"
#include "protocol/model/ItemKey.h"

namespace {

// Runs Apply and SetColor of the animal reward widget against small made-up tables and checks the
// resulting sprites, colours and active flags. The fixture swaps in an empty resource bundle and
// an empty view-animal table; the tests fill both through Animal() and then pass a Reward() with
// the same id to Apply. Type 2 marks an animal reward here, and type 1 marks something else. The
// tables are global, so TearDown puts the earlier bundle back.
public_::Item Reward(int32_t id, int32_t type) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(1);
    return item;
}

class AnimalProfessionWidgetTest : public ::testing::Test {
protected:
    // The widget sits on the reward item's own object and its two images are children of that
    // item. Three sprites, bg_0 to bg_2, make 0 to 2 the rarities that have a picture.
    void SetUp() override {
        savedRes = ConfigTables::Res;
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        AnimalQuery::GetAnimalData().viewAnimal.Clear();
        item = RewardDisplayItem::Build(nullptr);
        widget = item->GetGameObject()->AddComponent<AnimalProfessionWidget>();
        widget->bg = engine::Ref<engine::ui::Image>(Image("Bg"));
        widget->animalProfession = engine::Ref<engine::ui::Image>(Image("Career"));
        for (int i = 0; i < 3; ++i) {
            widget->profBgSprites.push_back(std::make_shared<engine::ui::Sprite>());
            widget->profBgSprites.back()->name = "bg_" + std::to_string(i);
        }
    }
    void TearDown() override {
        engine::DestroyImmediate(item->GetGameObject());
        AnimalQuery::GetAnimalData().viewAnimal.Clear();
        ConfigTables::Res = savedRes;
    }
    engine::ui::Image* Image(const char* name) {
        return engine::GameObject::Create(name, item->GetTransform())->AddComponent<engine::ui::Image>();
    }
    // Rarity and career live in two tables with different keys: the assets row goes under the item
    // key built from model and animal type, the view row under the bare model id.
    static void Animal(int32_t model, int32_t rarity, int32_t career) {
        auto assets = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        assets->rarity = rarity;
        ConfigTables::Res->assetsModel.Set(protocol::ItemKeyOf(model, AnimalProfessionWidget::kAnimalType), assets);
        auto view = std::make_shared<::Core::Model::Animal::ViewAnimal>();
        view->modelId = model;
        view->careerType = career;
        AnimalQuery::GetAnimalData().viewAnimal.Set(model, view);
    }
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes;
    RewardDisplayItem* item = nullptr;
    AnimalProfessionWidget* widget = nullptr;
};

TEST_F(AnimalProfessionWidgetTest, AnimalsShowRarityBackgroundAndCareer) {
    Animal(7, 2, 4);
    Animal(8, 9, 1);  // a rarity without a picture
    Animal(9, -1, 3);
    struct Case {
        public_::Item reward;
        bool shown;
        std::string bg, career;
    } cases[] = {
        {Reward(7, 2), true, "bg_2", "Icon_Careers_Small_4"},
        {Reward(8, 2), true, "", "Icon_Careers_Small_1"},
        {Reward(9, 2), true, "", "Icon_Careers_Small_3"},
        {Reward(10, 2), true, "bg_0", "Icon_Careers_Small_0"},  // no records: rarity 0, career 0
        {Reward(7, 1), false, "before", "before"},              // not an animal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward.id() * 10 + c.reward.type());
        for (auto* image : {widget->bg.Get(), widget->animalProfession.Get()}) {
            image->sprite = std::make_shared<engine::ui::Sprite>();
            image->sprite->name = "before";
            // Each case starts from the opposite active state and with sprites named "before", so
            // a widget that did nothing would fail all of them.
            image->GetGameObject()->SetActive(!c.shown);
        }
        widget->Apply(*item, c.reward);
        EXPECT_EQ(widget->bg->GetGameObject()->ActiveSelf(), c.shown);
        // Rarities 9 and -1 both fall outside the three sprites and must give a null sprite, read
        // here as an empty name, not the previous picture.
        EXPECT_EQ(widget->bg->sprite ? widget->bg->sprite->name : "", c.bg);
        EXPECT_EQ(widget->animalProfession->sprite->name, c.career);
    }
}

TEST_F(AnimalProfessionWidgetTest, MissingImagesChangeNothingAndColourTintsBoth) {
    Animal(7, 1, 2);
    // Keeps the image reachable after widget->bg is replaced by an empty reference below.
    auto* back = widget->bg.Get();
    widget->animalProfession = engine::Ref<engine::ui::Image>();
    // Rarity 1 would give bg_1, but with the career image unset Apply must leave the background
    // alone too.
    widget->Apply(*item, Reward(7, 2));
    EXPECT_FALSE(back->sprite);
    // A reward that is no animal hides the background in the test above; with one image unset it
    // stays active.
    widget->Apply(*item, Reward(7, 1));
    EXPECT_TRUE(back->GetGameObject()->ActiveSelf());

    widget->animalProfession = engine::Ref<engine::ui::Image>(Image("Career2"));
    const engine::Color dim{0.3f, 0.3f, 0.3f, 1};
    widget->SetColor(dim);
    EXPECT_EQ(back->color.r, dim.r);
    EXPECT_EQ(widget->animalProfession->color.g, dim.g);
    widget->bg = engine::Ref<engine::ui::Image>();
    widget->SetColor({1, 1, 1, 1});  // without a background only the icon changes
    EXPECT_EQ(back->color.r, dim.r);
    EXPECT_EQ(widget->animalProfession->color.r, 1.f);
}

}  // namespace
