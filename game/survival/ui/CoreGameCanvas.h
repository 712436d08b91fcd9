#pragma once
// The survival scene's interface canvas: the edge panels that slide off screen and back, the head
// points' root, the interface entities, and the displays refreshed by some item changes (the
// calls are recorded for the scene's steps).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/kit/UiEntity.h"
#include "game/survival/ICoreGameCanvas.h"

namespace engine {
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
namespace tween {
class Sequence;
}
}  // namespace engine
class EventBus;
struct ItemChangeEvent;

class CoreGameCanvas : public engine::Behaviour, public ICoreGameCanvas {
public:
    using Panels = std::vector<engine::Ref<engine::ui::RectTransform>>;
    static constexpr float kSlideSeconds = 0.3f, kSlideOffset = 300, kSlideDownOffset = 400;

    engine::Ref<engine::ui::CanvasGroup> uiRoot;
    engine::Ref<engine::GameObject> headPointRoot;
    Panels leftUiList, rightUiList, upUiList, downUiList;
    engine::Ref<engine::ui::RectTransform> callbackRoot;

    // The panels' anchored positions now are their home (index i belongs to panel i of the edge).
    void RecordHomePositions();
    // Fades the root and moves every panel off its edge (hide) or home over 0.3 s, replacing a
    // running slide; targets come from the home positions, so repeated hides never drift.
    // `onStarted` gets the slide's duration at once.
    void Slide(bool hide, const std::function<void(float)>& onStarted = {});
    bool HeadPointsShown() const;

    // Opening the home screen inits every entity of `uiEntities` (one also in `ignoreUiEntities`
    // is deactivated instead); closing it releases them all.
    virtual void Init() {
        calls.push_back("Init");
        RecordHomePositions();
        for (auto& e : uiEntities) {
            if (!e) continue;
            bool ignored = false;
            for (auto& i : ignoreUiEntities) ignored = ignored || i.Get() == e.Get();
            if (ignored) {
                e->GetGameObject()->SetActive(false);
            } else {
                e->Init();
            }
        }
        SubscribeItemChange();
        ConnectPhone(true);
    }
    virtual void Release() {
        calls.push_back("Release");
        for (auto& e : uiEntities)
            if (e) e->Release();
        UnsubscribeItemChange();
        ConnectPhone(false);
    }
    // Brings the phone up from `phoneBtn` (the canvas itself without one); does not wait.
    void OnButtonShowPhone() override;
    // The storage dialog over the screen; the interface stays.
    void OnButtonShowStorage();
    // The interface slides out and the head points hide; the dialog's close brings both back.
    void OnButtonShowShop();
    void OnButtonShowRareDraw();
    void OnButtonShowAnimalList();
    // In a clan: the clan hall, sliding the interface out until it closes; else the clan
    // recommendation over the interface.
    void OnButtonShowClan() override;
    // The room screen over the slid-out interface; the room screen slides it back itself.
    void OnButtonShowRoom();
    void OnShopClosed() { SlideBack(); }
    void OnAnimalListClosed() { SlideBack(); }
    void OnClanHallClosed() { SlideBack(); }
    void OnRareDrawClosed() { SlideBack(); }
    void OnArenaClosed() { SlideBack(); }
    // A dialog is shown, other than the farm-enter and common guide dialogs.
    bool IsCoveredByDialog() const override;
    std::vector<engine::Ref<UiEntity>> uiEntities;
    std::vector<engine::Ref<UiEntity>> ignoreUiEntities;
    engine::Ref<UiEntity> phoneBtn;  // where the phone flies out from
    engine::Transform* HeadPointRoot() override { return GetTransform(); }
    void SlideUi(bool in, const std::function<void(float)>& onStarted = {}) override {
        calls.push_back(in ? "SlideUi(in)" : "SlideUi(out)");
        Slide(in, onStarted);
    }
    void SetHidden(bool hidden) override {
        calls.push_back(hidden ? "SetHidden(true)" : "SetHidden(false)");
        Slide(hidden);
        SetHeadPoints(!hidden);
    }
    void HideUi() { calls.push_back("HideUi"); }
    // Shows (hide false) or hides the interface, at once or with its animation.
    // Instant: the root's object switched at once (alpha and panels untouched); else the slide.
    void HideUi(bool hide, bool instant) override;
    // The root's alpha to 1 over `duration` seconds.
    void FadeIn(float duration);
    // The panels slide out while the root fades back to opaque.
    void SlideOutKeepVisible();

    // Sources whose balances refresh every display of their items here.
    static bool RefreshesDisplays(std::string_view source);
    void SubscribeItemChange();
    void UnsubscribeItemChange();
    void OnItemChanged(const ItemChangeEvent& e);
    void OnDestroy() override { UnsubscribeItemChange(); }
    // The HUD's camera button (photo mode) and the head-point layer.
    // Photo mode: the photo dialog, the interface slid out, the photo camera on. The dialog
    // hides and shows the head points itself.
    void OnButtonShowCamera();
    void ShowHeadPoints(bool visible) override {
        calls.push_back(visible ? "ShowHeadPoints(true)" : "ShowHeadPoints(false)");
        SetHeadPoints(visible);
    }
    // Shows the arena hub again (after a battle or a refused start).
    void OnButtonShowArena() override;
    std::vector<std::string> calls;

private:
    void SetHeadPoints(bool visible);
    // While the canvas runs, the phone slides it out and switches it off when it comes up, and
    // back when it goes down.
    void ConnectPhone(bool connect);
    void SlideBack() {
        SlideUi(false);
        ShowHeadPoints(true);
    }
    std::vector<engine::Vector2> leftHome_, rightHome_, upHome_, downHome_;
    engine::Vector2 callbackHome_;
    std::shared_ptr<engine::tween::Sequence> slideSequence_;
    EventBus* itemBus_ = nullptr;  // where OnItemChanged is subscribed
    bool phoneConnected_ = false;
};
