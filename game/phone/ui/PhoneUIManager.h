#pragma once
// The phone's screen: the status bar (clock, battery), the home button and the container of the
// phone's dialogs. The home button's icon follows the front dialog; its interactable state follows
// the latest operate or guide event; a press on a phone button tilts the phone toward its corner.
#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/phone/ui/Phone.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace ui
}  // namespace engine

struct PhoneDialogShownEvt;
struct PhoneRotateEvt;
struct PhoneUiGuideEvt;
struct PhoneOperateEvt;

class PhoneUIManager : public engine::Behaviour, public IPhoneScreen {
public:
    static constexpr const char* kHomeDialogObjectName = "PhoneMainDialog(Clone)";

    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Image> backMask;
    engine::Ref<engine::ui::Button> homeBtn;
    engine::Ref<engine::ui::Image> homeIcon;
    engine::Ref<engine::ui::Image> batteryIcon;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<Phone> rotate;
    float closeDuration = 0.5f;
    std::array<std::shared_ptr<engine::ui::Sprite>, 2> homeBtnSprites;
    engine::Ref<engine::Transform> panelContainer;
    // The battery icon's fill, 0..1.
    float batteryFill = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShowHome() override;
    void FadeOutScreen() override;
    engine::Transform* PanelContainer() const;

    void OnDialogShown(const PhoneDialogShownEvt& evt);
    void OnRotateEvt(const PhoneRotateEvt& evt);
    void OnGuideEvt(const PhoneUiGuideEvt& evt);
    void OnOperateEvt(const PhoneOperateEvt& evt);
    // 0 lower left, 1 lower right, 2 upper left, 3 upper right of a screen centred at (cx, cy).
    static int CornerFor(float x, float y, float cx, float cy) { return (y >= cy ? 2 : 0) + (x >= cx ? 1 : 0); }

private:
    bool homeListenerAdded_ = false;
    int shownMinute_ = -1;  // the minute the clock shows (the text changes once a minute)
};
