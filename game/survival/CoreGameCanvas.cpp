/*
 * Slides the interface panels off their screen edges and back, fades the root, and opens the
 * storage, shop and draw dialogs from their buttons. RecordHomePositions has to run while the
 * panels stand at rest, because Slide works out its targets from those recorded places and not
 * from where a panel is at the moment. Between SubscribeItemChange and UnsubscribeItemChange, item
 * changes from certain sources refresh the matching collect targets.
 */
#include "game/survival/CoreGameCanvas.h"

#include <utility>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EventBus.h"
#include "game/classes1/collect/CollectManager.h"
#include "game/classes3/ItemKeys.h"
#include "game/classes3/rules/ItemChangeHandler.h"
#include "game/features/capture_draw/CaptureGachaDialog.h"
#include "game/features/farm/FarmEnterDialog.h"
#include "game/features/shop/ShopDialog.h"
#include "game/views/storage/PlayerStorageDialog.h"
#include "game/views/activity/ActivityEvents.h"
#include "game/features/guide/CommonGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

// While the farm-enter or the guide dialog is showing the answer is false, even if another dialog
// is open as well.
bool CoreGameCanvas::IsCoveredByDialog() const {
    return DialogUtil::HasVisibleDialog() && !DialogUtil::IsDialogShowing<FarmEnterDialog>() &&
           !DialogUtil::IsDialogShowing<CommonGuideDialog>();
}

namespace {
namespace tw = engine::tween;

void Record(const CoreGameCanvas::Panels& panels, std::vector<engine::Vector2>& home) {
    home.clear();
    // An empty slot still gets an entry, so that home[i] stays the place of panels[i].
    for (const auto& p : panels) home.push_back(p ? p->anchoredPosition : engine::Vector2{});
}

// A move of one anchored axis (0: x, 1: y), the other left alone.
tw::TweenPtr MoveAxis(engine::ui::RectTransform* r, int axis, float to, float seconds) {
    // The lambdas hold a Ref instead of the raw pointer, so a step after the rect is destroyed
    // reads 0 and writes nothing. The rect passed in must not be null, since its object is needed
    // for the link.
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

void JoinEdge(tw::Sequence& s, const CoreGameCanvas::Panels& panels, const std::vector<engine::Vector2>& home, int axis,
              float offset, bool hide, float seconds) {
    // A panel added to the list after the recording has no home entry and is left out of the
    // slide.
    for (size_t i = 0; i < panels.size() && i < home.size(); ++i) {
        auto* r = panels[i].Get();
        if (!r) continue;
        const float base = axis == 0 ? home[i].x : home[i].y;
        // Measuring from the recorded home keeps panels from drifting when a slide is cut off
        // halfway. With a home of 40 and an offset of 100, hiding goes to 140 and showing returns
        // to 40, wherever the panel is now.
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
    // The running slide is stopped where it is, without being completed, so the panels move on
    // from there and do not jump to its end first.
    if (slideSequence_) std::exchange(slideSequence_, nullptr)->Kill(false);
    auto s = tw::NewSequence();
    // Gives the sequence a length of at least kSlideSeconds even when there is no panel to join.
    s->AppendInterval(kSlideSeconds);
    // Hiding sends each group out over its own edge: left and right along x, up and down along y,
    // with a negative offset for left and down. The bottom has its own distance, and the callback
    // root leaves with the right side.
    JoinEdge(*s, leftUiList, leftHome_, 0, -kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, rightUiList, rightHome_, 0, kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, upUiList, upHome_, 1, kSlideOffset, hide, kSlideSeconds);
    JoinEdge(*s, downUiList, downHome_, 1, -kSlideDownOffset, hide, kSlideSeconds);
    if (auto* r = callbackRoot.Get()) s->Join(MoveAxis(r, 0, hide ? callbackHome_.x + kSlideOffset : callbackHome_.x, kSlideSeconds));
    s->SetLink(GetGameObject());
    slideSequence_ = s;
    // Called within Slide itself, after its fade has been created, so a fade started by the
    // callback is the newer one.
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
    // The instant way switches the root object and leaves the panels' positions and the alpha
    // alone. ActiveSelf equal to hide means the state has to change: active while hiding, or
    // inactive while showing.
    if (auto* g = uiRoot.Get(); g && g->GetGameObject()->ActiveSelf() == hide) g->GetGameObject()->SetActive(!hide);
}

void CoreGameCanvas::FadeIn(float duration) {
    if (auto* g = uiRoot.Get()) tw::DOFade(g, 1.0f, duration)->SetLink(g->GetGameObject());
}

void CoreGameCanvas::SlideOutKeepVisible() {
    calls.push_back("SlideOutKeepVisible");
    // Slide begins a fade to 0 and calls back at once, so FadeIn's fade to 1 is the newer tween
    // and decides the alpha: the panels move out but the root stays visible. Both run for the same
    // time.
    Slide(true, [this](float seconds) { FadeIn(seconds); });
}

bool CoreGameCanvas::RefreshesDisplays(std::string_view source) {
    return source == "group.create" || source == "random.claw.animal" || source == "claim.wish.cost";
}

void CoreGameCanvas::SubscribeItemChange() {
    if (itemBus_) return;
    // With no bus yet the member stays null, so a later call tries again.
    itemBus_ = ActivityEvents::Bus();
    if (itemBus_) itemBus_->Subscribe(EventHandler<ItemChangeEvent>(this, &CoreGameCanvas::OnItemChanged));
}

void CoreGameCanvas::UnsubscribeItemChange() {
    // A bus that has gone since (a new one in its place) holds nothing of ours.
    if (itemBus_ && itemBus_ == ActivityEvents::Bus())
        itemBus_->Unsubscribe(EventHandler<ItemChangeEvent>(this, &CoreGameCanvas::OnItemChanged));
    itemBus_ = nullptr;
}

void CoreGameCanvas::OnItemChanged(const ItemChangeEvent& e) {
    const auto& info = e.GetInfo();
    if (!RefreshesDisplays(info.source())) return;
    for (const auto& item : info.balance()) CollectManager::Instance().RefreshTargets(ItemKeys::KeyOf(item));
}

void CoreGameCanvas::OnButtonShowStorage() {
    calls.push_back("OnButtonShowStorage");
    DialogUtil::ShowDialog<PlayerStorageDialog>(DialogShowOption::kStack);
}

void CoreGameCanvas::OnButtonShowShop() {
    calls.push_back("OnButtonShowShop");
    SlideUi(true);
    ShowHeadPoints(false);
    auto ctx = std::make_shared<ShopDialogContext>();
    // The dialog may outlive this canvas. Its close action then finds the Ref empty and does
    // nothing.
    engine::Ref<CoreGameCanvas> self(this);
    ctx->onCloseAction = [self] {
        if (auto* c = self.Get()) c->OnShopClosed();
    };
    DialogUtil::ShowDialog<ShopDialog>(ctx, DialogShowOption::kStack);
}

void CoreGameCanvas::OnButtonShowRareDraw() {
    calls.push_back("OnButtonShowRareDraw");
    SlideUi(true);
    ShowHeadPoints(false);
    auto ctx = std::make_shared<CaptureGachaContext>();
    // A Ref here too, for a draw dialog that is closed after the canvas has gone.
    engine::Ref<CoreGameCanvas> self(this);
    ctx->onCloseAction = [self] {
        if (auto* c = self.Get()) c->OnRareDrawClosed();
    };
    DialogUtil::ShowDialog<CaptureGachaDialog>(ctx, DialogShowOption::kStack);
}
