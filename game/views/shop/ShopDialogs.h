#pragma once
// The shop's purchase dialogs: the confirmation, the quick purchase offers and the quick fill-up.
// A dialog's action runs at most once per showing; the dialog closes with it.
#include "engine/core/Ref.h"
#include "game/classes2/shop/ShopContexts.h"

class ShopExBanner;

class ShopConfirmDialog : public Dialog<ShopConfirmContext> {
public:
    // With a more-offers link it shows the recommended tab's windows; a payment success closes
    // the dialog through it.
    engine::Ref<ShopExBanner> exBanner;

    // Runs OnConfirm (once) and closes.
    void Confirm();
    // Runs OnMore (once) and closes; nothing without one.
    void More();
    bool Acted() const { return acted_; }
    // With OnMore: the more-offers link, and the shop tab the server recommends for the shown
    // items (0: no banner).
    bool ShowsMoreLink() const { return dialogContext && dialogContext->OnMore != nullptr; }
    bool ShowsRecommendMark() const { return dialogContext && dialogContext->ShowRecommend; }
    int32_t BannerTab() const { return bannerTab_; }

protected:
    void Show() override;

private:
    bool acted_ = false;
    int32_t bannerTab_ = 0;
};

class QuickPurCollectionDialog : public Dialog<QuickPurCollectionContext> {
public:
    // The click of the goods at `index`, as its goods item passes it on.
    void ClickGoods(size_t index, const std::string& iconAsset = {});
};

class QuickPurSingleDialog : public Dialog<QuickPurSingleContext> {
public:
    void ClickGoods(const std::string& iconAsset = {});
    // Closes, then runs OnCollection.
    void OpenCollection();
};

class QuickFillUpDialog : public Dialog<QuickFillUpContext> {
public:
    // The recommended tab's windows for the lacking items; a payment success closes the dialog.
    engine::Ref<ShopExBanner> exBanner;

    // The first cost the player cannot pay starts a quick purchase of the missing part (or the
    // "label_resource_lack" tip) and the dialog stays; when all are held it closes and runs
    // OnConfirm, once.
    void Confirm();
    int32_t BannerTab() const { return bannerTab_; }

protected:
    void Show() override;

private:
    bool acted_ = false;
    int32_t bannerTab_ = 0;
};
