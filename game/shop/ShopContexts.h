/*
 * Carries what a shop dialog shows together with the callbacks for the player's choices; these
 * types hold data only and do no purchasing themselves.
 */
#pragma once
// The contexts of the shop's dialogs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Shop.h"
#include "ui/dialogs/Dialog.h"

class ShopDialogContext : public DialogContext {};

class ShopConfirmContext : public DialogContext {
public:
    std::string StyleId;
    std::vector<public_::Item> DisplayItems;
    std::shared_ptr<::Core::Model::ShopGoods::GoodsPrice> Price;
    // Empty until set, and calling an empty std::function throws std::bad_function_call.
    std::function<void()> OnConfirm;
    std::function<void()> OnMore;  // set: a more-offers link and a recommended-tab banner
    bool ShowRecommend = false;
    std::string RewardIconAsset;
};

using GoodsClickAction =
    std::function<void(const std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>&, const std::string& iconAsset)>;

class QuickPurCollectionContext : public DialogContext {
public:
    std::string Title;
    std::string SubTitle;
    // Shared with whoever else holds them, not copied: for goods taken from the shop's dictionary,
    // a change push alters BuyLeft in these same objects, while a full goods sync builds new ones
    // and leaves these with their old values.
    std::vector<std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>> Goods;
    GoodsClickAction OnGoodsClick;
};

class QuickPurSingleContext : public DialogContext {
public:
    std::string Title;
    std::string SubTitle;
    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> Goods;
    GoodsClickAction OnGoodsClick;
    std::function<void()> OnCollection;
};

class QuickFillUpContext : public DialogContext {
public:
    std::vector<public_::Item> LackItems;
    std::vector<public_::Item> CostItems;  // empty: the dialog shows RecommendPrice's price
    std::shared_ptr<::Core::Model::ShopGoods::GoodsPrice> RecommendPrice;
    std::function<void()> OnConfirm;
};
