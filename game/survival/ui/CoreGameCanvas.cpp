/*
 * Moves the survival interface on and off screen, opens the screens behind its buttons, and ties
 * the canvas to the phone service and to item-change events. Several buttons slide the panels out,
 * hide the head points and pass the opened screen a close callback that brings both back. A slide
 * works from the positions saved by RecordHomePositions, so that must run first, with the panels
 * at rest. The phone link and the event subscription are each set up and taken down by calls that
 * tolerate being repeated.
 */
#include "game/survival/ui/CoreGameCanvas.h"

#include <utility>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/CollectManager.h"
#include "engine/core/Transform.h"
#include "game/social/SocialQueries.h"
#include "game/animals/AnimalScreens.h"
#include "game/arena/ArenaScreens.h"
#include "game/gacha/GachaScreens.h"
#include "game/guide/GuideScreens.h"
#include "game/homeland/FarmEnterScreens.h"
#include "game/photo/PhotoScreens.h"
#include "game/rooms/RoomScreens.h"
#include "game/shop/ShopScreens.h"
#include "game/social/ClanScreens.h"
#include "game/storage/StorageScreens.h"
#include "game/items/ItemKeys.h"
#include "game/phone/PhoneService.h"
#include "game/survival/SceneCameraManager.h"
#include "game/items/ItemChangeHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/items/FlightStart.h"
#include "game/survival/WorldServices.h"
#include "ui/dialogs/DialogUtil.h"

// While the farm-enter or guide dialog shows, the answer is false even if a further dialog is open
// with it.
bool CoreGameCanvas::IsCoveredByDialog() const {
    return DialogUtil::HasVisibleDialog() && !FarmEnterShowing() && !CommonGuideShowing();
}

namespace {
namespace tw = engine::tween;

// The reward presenter's fly starts from the running game's canvas.
const bool flightStartInstalled =
    (FlightStart::InstallGameCanvas([]() -> engine::Component* { return WorldServices::GetCoreGameCanvas<CoreGameCanvas>(); }),
     true);

// A null panel still gets a zero entry, because JoinEdge pairs panel i with home i; skipping it
// would shift later panels onto the wrong home.
void Record(const CoreGameCanvas::Panels& panels, std::vector<engine::Vector2>& home) {
    home.clear();
    for (const auto& p : panels) home.push_back(p ? p->anchoredPosition : engine::Vector2{});
}

// A move of one anchored axis (0: x, 1: y), the other left alone.
tw::TweenPtr MoveAxis(engine::ui::RectTransform* r, int axis, float to, float seconds) {
    // The closures test this Ref on each call, so once the panel is gone the getter gives 0 and
    // the setter does nothing.
    engine::Ref<engine::ui::RectTransform> ref(r);
    auto t = tw::ToFloat(
        [ref, axis] { return ref ? (axis == 0 ? ref->anchoredPosition.x : ref->anchoredPosition.y) : 0.0f; },
        [ref, axis](const float& v) {
            if (!ref) return;
            (axis == 0 ? ref->anchoredPosition.x : ref->anchoredPosition.y) = v;
        },
        to, seconds);
    t->SetLink(r->GetGameObject());
    return t;
}

// Each move ends at a place computed from the panel's home: with home x 40 and offset -300, hiding
// ends at -260 and showing at 40. A panel added after the homes were recorded has no entry and is
// not moved.
void JoinEdge(tw::Sequence& s, const CoreGameCanvas::Panels& panels, const std::vector<engine::Vector2>& home, int axis,
              float offset, bool hide, float seconds) {
    for (size_t i = 0; i < panels.size() && i < home.size(); ++i) {
        auto* r = panels[i].Get();
        if (!r) continue;
        const float base = axis == 0 ? home[i].x : home[i].y;
        s.Join(MoveAxis(r, axis, hide ? base + offset : base, seconds));
    }
}
}  // namespace

void CoreGameCanvas::RecordHomePositions() {
    Record(leftUiList, leftHome_);
    Record(rightUiList, rightHome_);
    Record(upUiList, upHome_);
    Record(downUiList, downHome_);
    if (auto* r = callbackRoot.Get()) callbackHome_ = r->anchoredPosition;
}

void CoreGameCanvas::Slide(bool hide, const std::function<void(float)>& onStarted) {
    // The fade is its own tween: a newer one, applied after an older one each frame, decides.
    if (auto* g = uiRoot.Get()) tw::DOFade(g, hide ? 0.0f : 1.0f, kSlideSeconds)->SetLink(g->GetGameObject());
    // Kill(false) leaves the panels where the old slide had brought them, and the new one carries
    // on from there. The member is emptied first, so nothing reached from the kill sees the old
    // sequence.
    if (slideSequence_) std::exchange(slideSequence_, nullptr)->Kill(false);
    auto s = tw::NewSequence();
    s->AppendInterval(kSlideSeconds);
    // The signs point away from the screen: left and down are negative, right and up positive. A
    // lower panel at y 50 hides at -350.
    JoinEdge(*s, leftUiList, leftHome_, 0, -kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, rightUiList, rightHome_, 0, kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, upUiList, upHome_, 1, kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, downUiList, downHome_, 1, -kSlideDownOffset, hide, kSlideSeconds);
    if (auto* r = callbackRoot.Get()) s->Join(MoveAxis(r, 0, hide ? callbackHome_.x + kSlideOffset : callbackHome_.x, kSlideSeconds));
    s->SetLink(GetGameObject());
    slideSequence_ = s;
    if (onStarted) onStarted(kSlideSeconds);
}

void CoreGameCanvas::SetHeadPoints(bool visible) {
    if (auto* go = headPointRoot.Get(); go && go->ActiveSelf() != visible) go->SetActive(visible);
}

bool CoreGameCanvas::HeadPointsShown() const {
    auto* go = headPointRoot.Get();
    return go && go->ActiveSelf();
}

void CoreGameCanvas::HideUi(bool hide, bool instant) {
    calls.push_back(std::string("HideUi(") + (hide ? "hide" : "show") + (instant ? ", instant)" : ")"));
    if (!instant) {
        Slide(hide);
        return;
    }
    // Being active equals `hide` just when a switch is needed: active and hiding, or inactive and
    // showing. The animated path never switches the object on, so an instant hide is undone by an
    // instant show.
    if (auto* g = uiRoot.Get(); g && g->GetGameObject()->ActiveSelf() == hide) g->GetGameObject()->SetActive(!hide);
}

void CoreGameCanvas::FadeIn(float duration) {
    if (auto* g = uiRoot.Get()) tw::DOFade(g, 1.0f, duration)->SetLink(g->GetGameObject());
}

void CoreGameCanvas::SlideOutKeepVisible() {
    calls.push_back("SlideOutKeepVisible");
    // Slide has just started a fade to 0 when it calls this; the fade to 1 is newer, so it wins
    // each frame and the root ends opaque.
    Slide(true, [this](float seconds) { FadeIn(seconds); });
}

bool CoreGameCanvas::RefreshesDisplays(std::string_view source) {
    return source == "group.create" || source == "random.claw.animal" || source == "claim.wish.cost";
}

void CoreGameCanvas::SubscribeItemChange() {
    // One subscription at a time. With no bus, itemBus_ stays null and a later call can try again.
    if (itemBus_) return;
    itemBus_ = ActivityEvents::Bus();
    if (itemBus_) itemBus_->Subscribe(EventHandler<ItemChangeEvent>(this, &CoreGameCanvas::OnItemChanged));
}

void CoreGameCanvas::UnsubscribeItemChange() {
    // A bus that has gone since (a new one in its place) holds nothing of ours.
    if (itemBus_ && itemBus_ == ActivityEvents::Bus())
        itemBus_->Unsubscribe(EventHandler<ItemChangeEvent>(this, &CoreGameCanvas::OnItemChanged));
    // Release and OnDestroy both come through here; the null makes the second call do nothing.
    itemBus_ = nullptr;
}

void CoreGameCanvas::OnItemChanged(const ItemChangeEvent& e) {
    const auto& info = e.GetInfo();
    if (!RefreshesDisplays(info.source())) return;
    for (const auto& item : info.balance()) CollectManager::Instance().RefreshTargets(ItemKeys::KeyOf(item));
}

namespace {
// What a screen's close runs on the canvas while it lives.
std::function<void()> Closing(CoreGameCanvas* canvas, void (CoreGameCanvas::*handler)()) {
    // A Ref rather than a bare pointer, as the screen may close after the canvas is gone; the
    // close then does nothing.
    return [self = engine::Ref<CoreGameCanvas>(canvas), handler] {
        if (auto* c = self.Get()) (c->*handler)();
    };
}
}  // namespace

void CoreGameCanvas::OnButtonShowStorage() {
    calls.push_back("OnButtonShowStorage");
    OpenPlayerStorage();
}

void CoreGameCanvas::OnButtonShowShop() {
    calls.push_back("OnButtonShowShop");
    // SlideUi's `in` is passed on as Slide's `hide`: true sends the panels out, false brings them
    // home.
    SlideUi(true);
    ShowHeadPoints(false);
    OpenShop(Closing(this, &CoreGameCanvas::OnShopClosed));
}

void CoreGameCanvas::OnButtonShowRareDraw() {
    calls.push_back("OnButtonShowRareDraw");
    SlideUi(true);
    ShowHeadPoints(false);
    OpenCaptureGacha(Closing(this, &CoreGameCanvas::OnRareDrawClosed));
}

void CoreGameCanvas::OnButtonShowAnimalList() {
    calls.push_back("OnButtonShowAnimalList");
    SlideUi(true);
    ShowHeadPoints(false);
    OpenAnimalList(Closing(this, &CoreGameCanvas::OnAnimalListClosed));
}

void CoreGameCanvas::OnButtonShowClan() {
    calls.push_back("OnButtonShowClan");
    // The recommendation gets no close callback, so the interface must not be slid out for it:
    // nothing here would bring it back.
    if (!SocialQueries::IsInClan()) {
        OpenClanRecommendation();
        return;
    }
    SlideUi(true);
    ShowHeadPoints(false);
    OpenClanHall(Closing(this, &CoreGameCanvas::OnClanHallClosed));
}

void CoreGameCanvas::OnButtonShowRoom() {
    calls.push_back("OnButtonShowRoom");
    SlideUi(true);
    OpenRoomBuilding();
}

void CoreGameCanvas::OnButtonShowArena() {
    calls.push_back("OnButtonShowArena");
    SlideUi(true);
    ShowHeadPoints(false);
    OpenArenaHub(Closing(this, &CoreGameCanvas::OnArenaClosed));
}

void CoreGameCanvas::OnButtonShowCamera() {
    calls.push_back("OnButtonShowCamera");
    OpenPhotoMode();
    SlideUi(true);
    if (SceneCameraManager* cameras = SceneCameraManager::Instance()) cameras->SwitchToPhotoCamera();
}

void CoreGameCanvas::OnButtonShowPhone() {
    calls.push_back("OnButtonShowPhone");
    const engine::Transform* from = phoneBtn ? phoneBtn->GetTransform() : GetTransform();
    PhoneService::Instance().ShowPhone(from ? from->Position() : engine::Vector3{}).Forget();
}

void CoreGameCanvas::ConnectPhone(bool connect) {
    auto& phone = PhoneService::Instance();
    if (!connect) {
        // Only a canvas that connected clears the callback, so a Release without Init leaves one
        // set by another owner in place.
        if (phoneConnected_) phone.slideInterface = nullptr;
        phoneConnected_ = false;
        return;
    }
    phoneConnected_ = true;
    phone.slideInterface = [self = engine::Ref<CoreGameCanvas>(this)](bool hide) {
        // The canvas shares the scene root's object here: the interface root is switched.
        CoreGameCanvas* c = self.Get();
        if (!c) return;
        engine::GameObject* root = c->uiRoot ? c->uiRoot->GetGameObject() : nullptr;
        // Going out, the slide starts before the root is switched off; coming back, the root is on
        // first so that the slide and fade can be seen.
        if (hide) {
            c->SlideUi(true);
            if (root) root->SetActive(false);
        } else {
            if (root) root->SetActive(true);
            c->SlideUi(false);
        }
    };
}
