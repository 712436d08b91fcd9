#pragma once
// The room map: every configured room in one list, the last room on top, each locked, being
// furnished (with its bar) or finished (with a visit button). A finished room is visited, the
// room being furnished leads back to the building screen, a locked one does nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/rooms/RoomProgress.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class Text;
class Button;
}  // namespace engine::ui
class TopInfoSlider;

class RoomMapContext : public DialogContext {
public:
    std::function<void(const RoomEntry&)> OnRoomChosen;
    std::function<void()> OnBack;
    int32_t CurrentRoomId = 0;
};

class RoomItem : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Room/RoomItem";
    static void RegisterTemplate();

    engine::ui::Image* bg = nullptr;
    engine::ui::Image* lockIcon = nullptr;
    engine::ui::Image* animalIcon = nullptr;
    engine::ui::Image* mask = nullptr;
    engine::ui::Text* topInfo = nullptr;
    engine::ui::Button* visit = nullptr;
    TopInfoSlider* slider = nullptr;
    engine::GameObject* topInfoObj = nullptr;
    std::optional<RoomEntry> entry;

    void InitSelf(const RoomEntry& data, int32_t index);
    void Init();
    void EnterClick();

private:
    void ShowLocked(bool on);
    void ShowFinished(bool on);
    void ShowInProgress(bool on);
};

class RoomMapDialog : public Dialog<RoomMapContext> {
public:
    static constexpr const char* kDialogName = "RoomMapDialog";
    static void RegisterTemplate();

    engine::Transform* content = nullptr;  // the rows, top first
    float offset = 0.2f;
    std::vector<RoomItem*> rows;
    // The row the list opened on (index from the top) and where it sits in the viewport.
    int32_t scrolledIndex = -1;

    void Show() override;
    void Init();
    void OnBackButtonClick();
    void OnRoomClicked(const RoomEntry& entry);
};
