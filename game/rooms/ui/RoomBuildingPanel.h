#pragma once
// The room screen's building panel: up to three purchase cells (`FurnitureItem`), the room's
// furniture bar and its treasure box icon. A tap on an affordable cell sends one purchase to the
// server and holds the cell; only the server's change that places the piece starts the check
// mark, the flip (or collapse) to the group's next piece and the room's reveal; a refusal or
// silence leaves the cell as it was, tappable again. The panel writes no room record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/kit/ViewInstanceList.h"
#include "game/rooms/RoomProgress.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class RectTransform;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::tween {
class Sequence;
}
class TopInfoSlider;
class FurniturePurchase;
class TreasureBoxPreviewBubble;

class FurnitureItem : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Room/FurnitureItem";
    // Registers the cell's template (built in code).
    static void RegisterTemplate();

    engine::ui::RectTransform* rectTransform = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Image* resIcon = nullptr;
    engine::ui::Text* iconNum = nullptr;
    engine::GameObject* iconObj = nullptr;
    engine::GameObject* check = nullptr;
    std::function<void(FurnitureItem*)> onClick;
    std::shared_ptr<::Core::Model::Component::Item::Item> cost;
    bool Clickable = true;
    FurnitureStep Slot;
    engine::Vector2 baseSize;

    engine::ui::RectTransform* RectTransform() const { return rectTransform; }
    void Awake() override;
    void OnDisable() override { onClick = nullptr; }
    void Setup(const FurnitureStep& slot, std::function<void(FurnitureItem*)> click);
    void OnClick();
    std::shared_ptr<engine::tween::Sequence> PlayCheck();
};

class RoomBuildingPanel : public engine::Behaviour {
public:
    static constexpr float kTreasureDelay = 1.0f;
    // The panel with its cell parent, mask, bar and box icon, under `parent`.
    static RoomBuildingPanel* Build(engine::Transform* parent);

    engine::Transform* content = nullptr;
    engine::GameObject* clickMask = nullptr;
    TopInfoSlider* slider = nullptr;
    engine::ui::Image* boxImg = nullptr;
    engine::Vector2 tipOffset;  // the box preview tip's offset
    std::unique_ptr<ViewInstanceList<FurnitureItem>> cellPool;
    // The room being furnished (the dialog's room).
    int32_t RoomId = 0;
    // The room scene's reveal of a bought piece; the completion runs when it is shown (at once
    // without a room scene).
    std::function<void(int32_t furnitureId, std::function<void()> done)> revealFurniture;
    // The finished room's treasure: the box and what the server granted.
    std::function<void(int32_t boxId, const std::vector<public_::Item>& rewards)> openTreasure;
    std::vector<public_::Item> PendingRewards;

    RoomBuildingPanel();
    ~RoomBuildingPanel() override;

    void Show();
    void Close();
    void Init();
    void RefreshBoxImage();
    void RefreshProgress(bool animate);
    void FillFurniture();
    std::vector<FurnitureItem*> Cells() const;
    FurniturePurchase& Purchase() { return *purchase_; }

    void OnFurnitureClicked(FurnitureItem* cell);
    std::optional<FurnitureStep> FindNextSlot(FurnitureItem* cell) const;
    // The finished room's treasure with the rewards granted so far (nothing without a box).
    void OpenTreasure();
    // The box preview tip with the box's rewards at the box icon; null without a box (or when the
    // tap closed the tip).
    TreasureBoxPreviewBubble* OnPreviewTreasureBox();
    void OnBoxClick() { OnPreviewTreasureBox(); }
    // The map and back buttons: the room map, and the room screen closed (set by the screen).
    std::function<void()> openMap;
    std::function<void()> closeScreen;
    void OnShowMapClick() {
        if (openMap) openMap();
    }
    void OnBackButtonClick() {
        if (closeScreen) closeScreen();
    }
    // After the purchase cells are filled or a cell's animation ends: the animal may wish for a
    // piece (`hideWish` first after an animation).
    std::function<void()> showWish;
    std::function<void()> hideWish;

private:
    void OnPlaced(engine::Ref<FurnitureItem> cell, const std::vector<public_::Item>& rewards);
    void PlayCellUnlock(FurnitureItem* cell);
    void OnCellFlipped(FurnitureItem* cell);
    void OnCellAnimationDone(FurnitureItem* cell);
    void OnRevealDone();
    std::unique_ptr<FurniturePurchase> purchase_;
};
