#pragma once
// The photo card: the picture and either a continue button (nothing in shot) or the coins of the
// sheet ("x{total}") with the date ("MMM dd.yyyy") to sell for. Selling flies the coin icons (the
// bag shows the server's count: the flight credits nothing) and closes; closing runs the back
// action once and frees the picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/birds/BirdPhotoScoring.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Texture2D;
}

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
    static void RegisterTemplate();
    std::string coinsText, dateText;
    int flights = 0;
    // The buttons' taps.
    void Continue();
    void Sell();
    bool HasButton(const std::string& name) const;

protected:
    void Show() override;

private:
    void Finish();
    bool finished_ = false;
};
