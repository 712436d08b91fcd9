#pragma once
// The shell-wishing well's panel: the server rolls the rewards in advance, the panel reveals one
// per wish without waiting, counts the pending wishes and claims them ("claw.counter.reward")
// when the pre-rolled rewards run out or the dialog closes. Until the reply, the shown count of
// cost items subtracts the pending wishes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ItemStorageSet;
class ShellWishingPool;
namespace Core::Model::DrawCard {
struct CounterRewardData;
struct CounterRewardInfo;
struct CounterRewardRuleInfo;
}  // namespace Core::Model::DrawCard

struct ShellWishingPanelData {
    std::shared_ptr<Core::Model::DrawCard::CounterRewardData> Data;
    std::shared_ptr<Core::Model::DrawCard::CounterRewardInfo> Info;
    std::shared_ptr<Core::Model::DrawCard::CounterRewardRuleInfo> Rule;
    std::function<void()> OnDone;  // after each wish
};

class ShellWishingPanel : public engine::Behaviour {
public:
    engine::Ref<ShellWishingPool> wishingPool;
    engine::Ref<engine::ui::Image> wishBtnImg;
    std::array<std::string, 2> wishBtnSprites{"btn_wish_off", "btn_wish_on"};
    engine::Ref<engine::ui::Text> wishText;
    std::array<engine::Color, 2> wishTextColors{engine::Color{0.6f, 0.6f, 0.6f, 1.0f}, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}};
    engine::Ref<engine::ui::Text> claimableText;
    int32_t wishButtonIndex = 0;  // 1 when a wish is affordable, else 0 (sprite and text colour)
    int32_t pendingWishes = 0;
    int32_t affordableWishes = 0;
    bool claimSent = false;
    std::vector<public_::Item> poolItems;

    // The shortage prompt for the cost (key, count), wired by its owner; the flight of won
    // resources, without which they fly from the canvas to their displays (the pool's cells).
    static inline std::function<void(int32_t key, int64_t count)> ShowShortage;
    static inline std::function<void(const std::vector<public_::Item>&)> FlyResources;

    static ShellWishingPanel* Build(engine::GameObject* root);
    // Owned cost items over the cost per wish; saturates at the int range, 0 for a cost of 0.
    static int32_t AffordableWishes(int64_t owned, int64_t cost);

    void Init(ShellWishingPanelData model);
    // A tap wishes once; holding the button wishes on every long click while held, and the
    // release that ends a hold is no tap.
    void OnClaimClick() {
        if (held_) {
            held_ = false;
            return;
        }
        Wish();
    }
    void OnClaimLongClick() {
        held_ = true;
        Wish();
    }
    void OnClaimPressed() { held_ = false; }
    // The rules, outside the dialog stack.
    void OnGuideClick();
    void OnClawReply(const ws_proto::GeneralMsgData& message);
    void OnStorageChanged();
    // The pool items won in this visit (count above 0).
    std::vector<public_::Item> GetDrawnItems() const;
    // The dialog closes: the items won in this visit, then the pending wishes are claimed.
    std::vector<public_::Item> FinishWishes();

    ShellWishingPanel();
    ~ShellWishingPanel() override;
    void OnDestroy() override;

private:
    bool held_ = false;  // a hold of the wish button has wished since its press
    void Wish();
    std::vector<public_::Item> DrawNext();
    // After a wish revealed its items: the button, the caller's action, the won resources' flight.
    void AfterWish(const std::vector<public_::Item>& items);
    void SendClaim();
    void RefreshWishButton();
    int64_t OwnedCost() const;
    int32_t CostKey() const;

    ShellWishingPanelData model_;
    std::unordered_map<int32_t, size_t> poolIndex_;  // item key -> pool item
    // What the pending batch revealed, by pool item: taken back when the server refuses it.
    std::vector<int64_t> batch_;
    uint64_t replySubscription_ = 0;
    std::unique_ptr<ItemStorageSet> storageWatch_;
};
