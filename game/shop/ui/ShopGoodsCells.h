#pragma once
// The shop's special goods cells: bundles with their reward cells, the coloured discount gift and
// the gift pack with their countdowns to the window's end, and the new-animal pack with its style,
// animal, career background and rarity block. A countdown is keyed per goods, so a cell made again
// joins the running one; a destroyed cell stops it. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/shop/ui/ShopPanel.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
class RewardDisplayItem;
namespace public_ {
class Item;
}
class ResStars;
template <class T>
class UiItemPool;

enum class GiftColour : int32_t { None = 0, Blue = 1, Orange = 2, Red = 3 };

// A countdown shared by key: the time left, or a finished text below one second.
class GoodsCountdown {
public:
    ~GoodsCountdown() { Stop(); }
    void Join(const std::string& key, int64_t endTs, engine::Ref<engine::ui::Text> text, std::string finishedKey);
    void Stop();
    const std::string& Key() const { return key_; }

private:
    void OnTick(int32_t seconds);
    std::string key_, finishedKey_;
    engine::Ref<engine::ui::Text> text_;
};

class ShopGoodsBundleGift : public ShopGoodsItemBase {
public:
    std::string rewardItemTemplate = "RewardDisplayItem";  // a built item when not registered
    engine::Ref<engine::Transform> rewardItemRoot;         // own object when empty
    engine::Ref<engine::GameObject> label;                 // shown without a discount

    ShopGoodsBundleGift();
    ~ShopGoodsBundleGift() override;
    void Init(const GoodsPtr& goods, PurchaseAction purchase) override;
    // A bundle's discount comes in hundredths: 2500 reads 25.
    int32_t DiscountValue() const override;
    std::vector<RewardDisplayItem*> RewardCells() const;

protected:
    std::vector<RewardDisplayItem*> TakeCells(int count);
    std::unique_ptr<UiItemPool<RewardDisplayItem>> pool_;
};

class ShopGoodsBundleDiscountGift : public ShopGoodsBundleGift {
public:
    engine::Ref<engine::ui::Text> refreshTime;
    std::vector<std::shared_ptr<engine::ui::Sprite>> bgs, rewardBgs, gems;  // by colour
    engine::Ref<engine::ui::Image> bg, gem;
    std::vector<engine::Ref<engine::ui::Image>> rewardBg;
    GiftColour giftType = GiftColour::None;
    std::string countDownPrefix;  // the countdown key's prefix, "<prefix>_<goods id>"
    const std::string& CountDownPrefix() const { return countDownPrefix; }
    void SetCountDownPrefix(std::string prefix) { countDownPrefix = std::move(prefix); }

    void Init(const GoodsPtr& goods, PurchaseAction purchase) override;
    void OnDestroy() override { countdown_.Stop(); }
    const std::string& CountDownKey() const { return countdown_.Key(); }

private:
    GoodsCountdown countdown_;
};

class ShopGoodsBundleGiftPack : public ShopGoodsItemBase {
public:
    std::vector<engine::Ref<RewardDisplayItem>> subItems;
    engine::Ref<engine::ui::Image> mainIcon;
    std::string mainIconPath;
    engine::Ref<engine::ui::Text> countText;  // the first display item's plain count
    engine::Ref<engine::GameObject> label;
    engine::Ref<engine::ui::Text> refreshTime;

    void Init(const GoodsPtr& goods, PurchaseAction purchase) override;
    void OnDestroy() override { countdown_.Stop(); }
    const std::string& CountDownKey() const { return countdown_.Key(); }

private:
    GoodsCountdown countdown_;
};

struct AnimalStyle {
    std::shared_ptr<engine::ui::Sprite> bigBg;
    engine::Color maskBgColor{1, 1, 1, 1};
    std::string rarityTitleText;  // the title's text template
    int32_t rarityStyleIndex = 0;
};

// The rarity block of a pack: its background, description and stars by style.
class GiftRarityView : public engine::Behaviour {
public:
    engine::Ref<ResStars> stars;
    std::vector<std::shared_ptr<engine::ui::Sprite>> bgs;
    engine::Ref<engine::ui::Image> bg;
    std::vector<std::string> descTexts;       // text templates by style
    std::vector<std::string> rarityTextKeys;  // by style
    engine::Ref<engine::Transform> rarityTextRoot;

    void SetRarityStyle(int32_t index);
    void SetStars(int32_t count);
    engine::ui::Text* RarityText() const { return rarityText_.Get(); }

private:
    engine::Ref<engine::ui::Text> rarityText_;
};

class ShopGoodsNewBeatAnimal : public ShopGoodsBundleGift {
public:
    engine::Ref<engine::Transform> titleTextRoot;
    engine::Ref<engine::ui::Image> mainReward, bigBg, maskBg, animalCareerBg;
    std::map<std::string, AnimalStyle> animalStyleDict;
    std::vector<std::shared_ptr<engine::ui::Sprite>> animalCareerBgs;  // by career
    engine::Ref<GiftRarityView> giftRarityView;

    void Init(const GoodsPtr& goods, PurchaseAction purchase) override;
    // Buys with the shop's checks: nothing when sold out, a sku goods through the store only.
    void OnButtonClick() override;
    // The plain discount of a goods cell (only a bundle's comes in hundredths).
    int32_t DiscountValue() const override { return ShopGoodsItemBase::DiscountValue(); }
    engine::ui::Text* TitleText() const { return titleText_.Get(); }

private:
    void ApplyAnimalStyle();
    void ShowAnimal(const public_::Item& item);
    void ShowExtraItems();
    engine::Ref<engine::ui::Text> titleText_;
};
