#pragma once
// The room screen: the room scene of the room being furnished under one of two panels, the
// building panel (buy the room's furniture piece by piece) or the visit panel (a finished room's
// replay, then the way back to the map or on to the next room). Covering the screen hides the
// room scene; closing it drops the scene and slides the home interface back in.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class CanvasGroup;
class Text;
class Button;
}  // namespace engine::ui
class RoomManager;
class RoomBuildingPanel;
class RoomBuildingDialog;
struct RoomEntry;

enum class RoomPanelMode : int32_t { Build = 0, Visit = 1, BuildingFish = 2 };

class RoomVisitPanel : public engine::Behaviour {
public:
    static constexpr float kFadeIn = 0.3f;
    static constexpr float kNextHouseDelay = 1.0f;
    // The panel with its hint, title, close button and next-room offer, under `parent`.
    static RoomVisitPanel* Build(engine::Transform* parent);

    engine::ui::CanvasGroup* tapToObjCanvasGroup = nullptr;
    engine::ui::Text* topInfo = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::CanvasGroup* nextHouse = nullptr;
    RoomBuildingDialog* Dialog = nullptr;
    engine::tween::TweenPtr nextHouseTween;

    void Show(int32_t roomId, RoomPanelMode visitType);
    void Close();
    void OnNextHouse();
    void OnBackClick();
    void OnDestroy() override;

private:
    void OnShowDone(RoomPanelMode visitType);
};

class RoomBuildingDialog : public Dialog<> {
public:
    static constexpr const char* kDialogName = "RoomBuildingDialog";
    // Registers "Dialog/RoomBuildingDialog" (both panels; built in code) unless registered.
    static void RegisterTemplate();

    RoomBuildingPanel* roomBuildingPanel = nullptr;
    RoomVisitPanel* roomVisitPanel = nullptr;
    RoomManager* Room = nullptr;
    int32_t RoomId = -1;
    // Opens the finished room's treasure and calls `closed` when it is shut; without it
    // ShowTreasure.
    std::function<void(int32_t boxId, const std::vector<public_::Item>& rewards, std::function<void()> closed)> openTreasure;

    void Show() override;
    // The treasure dialog flying from the box icon, handed the rewards granted so far.
    void ShowTreasure(int32_t boxId, const std::vector<public_::Item>& rewards, std::function<void()> closed);
    void EnsureRoom();
    void ShowPanelForState();
    void ShowVisit(int32_t roomId, RoomPanelMode mode);
    void ShowBuilding();
    void OpenRoomMap();
    void OnRoomChosen(const RoomEntry& entry);
    void OnRoomMapBack();
    void OnTreasureClosed();
    void Close() override;
    void OnHide() override;
    void OnRestore() override;

private:
    bool treasureOpened_ = false;
};
