/*
 * Fills the shop's special goods cells from a goods model: reward cells, coloured sprites,
 * countdowns and the animal pack's styled parts. Each Init runs the goods base's Init first, since
 * later steps read Goods(), and stops there when the goods are null. Reward cells come from a pool
 * made on first use, and countdown texts are driven by ticks from the shared CountDownCenter under
 * a key built from the goods id.
 */
#include "game/shop/ui/ShopGoodsCells.h"

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/app/UiItemPool.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/items/ItemKeys.h"
#include "game/animals/AnimalQuery.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/RewardDisplayTemplate.h"
#include "model/Shop.h"

namespace {
// Bounds-checked lookup: in a list of three, index 2 gives the last element, while 3 and -1 give
// null. The pointer goes into the list itself, so it holds only until the list changes.
template <class T>
const T* At(const std::vector<T>& list, int64_t index) {
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

// A copy of a text template under `parent` (a plain text when not registered).
engine::ui::Text* MakeText(const std::string& templateName, engine::Transform* parent) {
    engine::GameObject* go = engine::Template::IsRegistered(templateName) ? engine::Instantiate(templateName, parent) : nullptr;
    if (!go) go = engine::GameObject::Create("Text", parent);
    auto* text = go->GetComponentInChildren<engine::ui::Text>(true);
    // A copy without a text component gets one, as callers write to the result unchecked.
    return text ? text : go->AddComponent<engine::ui::Text>();
}
}  // namespace

// ---- countdown

void GoodsCountdown::Join(const std::string& key, int64_t endTs, engine::Ref<engine::ui::Text> text, std::string finishedKey) {
    auto* center = CountDownCenter::DefaultCenter();
    // A cell reused for other goods gives up its old countdown before key_ is overwritten; with
    // the same key the running one is left alone.
    if (!key_.empty() && key_ != key && center) center->StopCountDown(key_);
    key_ = key;
    text_ = std::move(text);
    finishedKey_ = std::move(finishedKey);
    if (auto* t = text_.Get()) t->GetGameObject()->SetActive(true);
    if (center)
        center->JoinCountDown(ShopWindowItemBase::CountdownSeconds(endTs, TimeKit::GetServerTime()), key_,
                              CountDownCenter::Callback(this, &GoodsCountdown::OnTick));
}

void GoodsCountdown::Stop() {
    if (key_.empty()) return;
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(key_);
    // Clearing the key makes a second Stop harmless, as when OnDestroy is followed by the
    // destructor.
    key_.clear();
}

void GoodsCountdown::OnTick(int32_t seconds) {
    auto* t = text_.Get();
    if (!t) return;
    // One second still reads as time left; zero or less shows the finished text.
    t->text = seconds >= 1 ? TimeKit::TimeLeftFormat(seconds) : engine::Localization::Get(finishedKey_);
}

// ---- bundle gift

ShopGoodsBundleGift::ShopGoodsBundleGift() = default;
// Defined here because the header only forward-declares UiItemPool, and unique_ptr needs the
// complete type to delete it.
ShopGoodsBundleGift::~ShopGoodsBundleGift() = default;

std::vector<RewardDisplayItem*> ShopGoodsBundleGift::TakeCells(int count) {
    engine::Transform* root = rewardItemRoot ? rewardItemRoot.Get() : GetTransform();
    if (!pool_) {
        // The template has to exist before the pool fetches it. The pool is built once, so a later
        // change of rewardItemTemplate has no effect on it.
        EnsureRewardDisplayTemplate(rewardItemTemplate);
        pool_ = std::make_unique<UiItemPool<RewardDisplayItem>>(engine::Template::Get(rewardItemTemplate));
    }
    // A negative count is raised to zero first, as the cast to size_t would turn it into a huge
    // number.
    return pool_->TakeMany(size_t(std::max(count, 0)), root);
}

std::vector<RewardDisplayItem*> ShopGoodsBundleGift::RewardCells() const {
    return pool_ ? pool_->Taken() : std::vector<RewardDisplayItem*>{};
}

void ShopGoodsBundleGift::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    ShopGoodsItemBase::Init(goods, std::move(purchase));
    if (!goods) return;
    const auto cells = TakeCells(int(goods->DisplayItems.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) cells[i]->Show(goods->DisplayItems[i]);
    // A discount of 0 shows the label, 1 or more hides it.
    if (auto* l = label.Get()) l->SetActive(goods->Discount < 1);
}

// Integer division drops the rest, so 2599 gives 25; without goods the value is 0.
int32_t ShopGoodsBundleGift::DiscountValue() const { return Goods() ? Goods()->Discount / 100 : 0; }

// ---- discount gift

void ShopGoodsBundleDiscountGift::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    ShopGoodsBundleGift::Init(goods, std::move(purchase));
    if (!goods) return;
    if (giftType != GiftColour::None) {
        // Colours count from 1 and the sprite lists from 0, so Orange (2) takes element 1. A list
        // too short for the colour clears the sprite, while None skips the block and keeps the
        // images as they are.
        const int64_t index = int64_t(giftType) - 1;
        if (auto* image = bg.Get()) image->sprite = At(bgs, index) ? *At(bgs, index) : nullptr;
        for (const auto& ref : rewardBg)
            if (auto* image = ref.Get()) image->sprite = At(rewardBgs, index) ? *At(rewardBgs, index) : nullptr;
        if (auto* image = gem.Get()) image->sprite = At(gems, index) ? *At(gems, index) : nullptr;
    }
    // With prefix "gift" and goods 12 the key is "gift_12", so cells with different prefixes count
    // separately for the same goods.
    countdown_.Join(engine::Format("{0}_{1}", countDownPrefix, goods->GoodsId), RefreshTs, refreshTime,
                    "label_league_finished");
}

// ---- gift pack

void ShopGoodsBundleGiftPack::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    ShopGoodsItemBase::Init(goods, std::move(purchase));
    if (!goods) return;
    if (auto* icon = mainIcon.Get()) {
        // A new sprite is made rather than the current one renamed, since sprites are shared
        // pointers and others may hold the same object.
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = mainIconPath;
    }
    const auto& items = goods->DisplayItems;
    if (auto* text = countText.Get()) text->text = items.empty() ? std::string() : std::to_string(items.front().count());
    if (auto* l = label.Get()) l->SetActive(goods->Discount < 1);
    for (size_t i = 0; i < subItems.size(); ++i) {
        RewardDisplayItem* sub = subItems[i].Get();
        if (!sub) continue;
        // The first display item belongs to countText, so slots start at the second: with three
        // items, slots 0 and 1 show items 1 and 2 and slot 2 is hidden. Adding to i instead of
        // subtracting from the size avoids unsigned wrap on an empty list.
        const bool shown = i + 1 < items.size();
        sub->GetGameObject()->SetActive(shown);
        if (shown) sub->Show(items[i + 1]);
    }
    countdown_.Join(engine::Format("{0}_{1}", goods->StyleId, goods->GoodsId), RefreshTs, refreshTime,
                    "ui_activity_common_function_time_finish");
}

// ---- rarity block

void GiftRarityView::SetRarityStyle(int32_t index) {
    if (auto* image = bg.Get()) image->sprite = At(bgs, index) ? *At(bgs, index) : nullptr;
    if (auto* old = rarityText_.Get()) engine::DestroyImmediate(old->GetGameObject());
    // Reset before the lookup, so a style without a text template ends with no rarity text instead
    // of a reference to the destroyed one.
    rarityText_ = {};
    const std::string* templateName = At(descTexts, index);
    if (!templateName) return;
    engine::ui::Text* text = MakeText(*templateName, rarityTextRoot ? rarityTextRoot.Get() : GetTransform());
    const std::string* key = At(rarityTextKeys, index);
    text->text = key ? engine::Localization::Get(*key) : std::string();
    rarityText_ = engine::Ref<engine::ui::Text>(text);
}

void GiftRarityView::SetStars(int32_t count) {
    if (auto* row = stars.Get()) row->SetStarCount(count);
}

// ---- new-animal pack

void ShopGoodsNewBeatAnimal::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    // Calls the goods base directly, skipping the bundle's Init, which would put every display
    // item in a reward cell; here the first item is the animal and only the rest become cells.
    ShopGoodsItemBase::Init(goods, std::move(purchase));
    if (!goods || goods->DisplayItems.empty()) return;
    // Style comes before animal, because this step creates the title text that ShowAnimal fills.
    ApplyAnimalStyle();
    ShowAnimal(goods->DisplayItems.front());
    ShowExtraItems();
}

void ShopGoodsNewBeatAnimal::ApplyAnimalStyle() {
    auto it = animalStyleDict.find(Goods()->StyleId);
    // An unknown style keeps the current title and backgrounds.
    if (it == animalStyleDict.end()) return;
    const AnimalStyle& style = it->second;
    if (auto* mask = maskBg.Get()) mask->color = style.maskBgColor;
    if (auto* old = titleText_.Get()) engine::DestroyImmediate(old->GetGameObject());
    titleText_ = engine::Ref<engine::ui::Text>(MakeText(style.rarityTitleText, titleTextRoot ? titleTextRoot.Get() : GetTransform()));
    if (auto* image = bigBg.Get()) image->sprite = style.bigBg;
    if (auto* rarity = giftRarityView.Get()) rarity->SetRarityStyle(style.rarityStyleIndex);
}

void ShopGoodsNewBeatAnimal::ShowAnimal(const public_::Item& item) {
    const int32_t key = ItemKeys::KeyOf(item);
    if (auto* title = titleText_.Get()) title->text = engine::Format(engine::Localization::Get("label_ui_animal_pack"), ItemAssets::Name(key));
    if (auto* image = mainReward.Get()) {
        image->sprite = std::make_shared<engine::ui::Sprite>();
        image->sprite->name = "icon_animal_half_" + std::to_string(key);
    }
    if (auto* image = animalCareerBg.Get()) {
        // The career type indexes the list directly, from 0; a value outside it clears the
        // background.
        const auto* sprite = At(animalCareerBgs, AnimalQuery::GetModelCareerType(key));
        image->sprite = sprite ? *sprite : nullptr;
    }
    if (auto* rarity = giftRarityView.Get()) rarity->SetStars(item.lv());
}

void ShopGoodsNewBeatAnimal::ShowExtraItems() {
    const auto& items = Goods()->DisplayItems;
    // With only the animal left, cells from earlier goods are removed, and no pool is created just
    // to stay empty.
    if (items.size() < 2) {
        if (pool_) pool_->DestroyAll();
        return;
    }
    const auto cells = TakeCells(int(items.size()) - 1);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) cells[i]->Show(items[i + 1]);
}

void ShopGoodsNewBeatAnimal::OnButtonClick() {
    if (Goods()) ShopHelper::OnGoodsClick(Goods(), rewardIconName);
}
