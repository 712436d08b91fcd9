#pragma once
// The photo card: the picture and one button. Nothing in shot: the button reads "button_continue"
// and closes. Birds in shot: it reads "button_photos_sell", the price ("x{total}") and the date
// ("MMM dd.yyyy") show, the mask slides open; selling flies the coin icons (the bag shows the
// server's count: the flight credits nothing) and closes once they have landed. Closing runs the
// back action once and frees the picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/birds/BirdPhotoScoring.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Texture2D;
class GameObject;
namespace ui {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class BirdCardSettlementContext : public DialogContext {
public:
    bool nothingInShot = true;
    std::shared_ptr<engine::Texture2D> photo;
    BirdPhotoSettlement sheet;
    std::function<void()> back;
};

class BirdCardSettlementDialog : public Dialog<BirdCardSettlementContext> {
public:
    static constexpr const char* kTemplate = "Dialog/BirdCardSettlementDialog";
    static constexpr float kMaskX = 614, kMaskSeconds = 0.5f;
    static void RegisterTemplate();

    engine::Ref<engine::ui::RawImage> birdImage;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<engine::ui::Text> coins;
    engine::Ref<engine::ui::Text> photoDate;
    engine::Ref<engine::ui::Button> enterButton;
    engine::Ref<engine::GameObject> cardObj;
    engine::Ref<engine::GameObject> gaveUpObj;  // shown for a photo with birds
    engine::Ref<engine::ui::RectTransform> swapMask;
    int flights = 0;

    // The button's taps: closing (nothing in shot) and selling (once).
    void BackClick();
    void Sell();
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void ShowCard();
    void Finish();
    bool finished_ = false;
    engine::tween::TweenPtr maskTween_;
};
