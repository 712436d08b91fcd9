/*
 * Turns the list's rewards into a layout of marker positions and animates a score along it. Setup
 * walks the rewards, measures them with the cell views and hands the layout to the slider; it has
 * to run before a value is shown, because SetValueImmediate and AnimateTo convert scores to fill
 * through that stored layout. AnimateTo chains delay, trophies and fill into one sequence, held in
 * a member so that a newer call or destruction can kill it. Tween callbacks capture engine::Ref
 * handles and test them before use. Colour bands are applied separately, from the layout's fills.
 */
#include "game/prosperity/ui/ProsperityMainBg.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/tween/CurvePath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/kit/Haptics.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/prosperity/ui/ProsperityMainCell.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "model/Shop.h"

namespace tw = engine::tween;

namespace {
// The lookup returns a raw pointer while the badge takes a shared one, so the owning entry is
// found by comparing addresses. Null if the value has no stage or the config is absent.
std::shared_ptr<const StageDisplay::StageCfg> StageOf(int32_t value) {
    const ProsperityLookup::StageCfg* found = ProsperityLookup::GetStage(value);
    if (!found) return nullptr;
    if (const auto cfg = ProsperityLookup::GetConfig())
        for (const auto& s : cfg->stageCfg)
            if (s.get() == found) return s;
    return nullptr;
}

// Returns the tween it was given, so an ease can be set inside an Append or Join call.
tw::TweenPtr Eased(tw::TweenPtr t, tw::Ease e) {
    t->SetEase(e);
    return t;
}

tw::TweenPtr FadeImage(engine::ui::Image* img, float to, float duration) { return tw::DOFade(img, to, duration); }
}  // namespace

// --- trophies

const std::vector<engine::Vector3>& BezierPathData::GetPoints() {
    // Null transforms are skipped. Once filled, the cache is not refreshed, so moving a path
    // transform later has no effect on the flights.
    if (points.empty())
        for (engine::Transform* t : BezierPathList)
            if (t) points.push_back(t->Position());
    return points;
}

// Runs the item's own look (fade in, hold, shrink and fade out) beside its flight: both the spin
// and the own sequence are joined to path. The caller sets the image's alpha to 0 first, otherwise
// there is nothing to fade in.
void ProsperityMainTrophyAnimItem::Play(const tw::SequencePtr& path, const TrophyAnimItemData& data) {
    const float r = engine::Random::Range(0.5f, 1.0f);
    GetTransform()->SetLocalScale({r, r, r});
    GetTransform()->SetLocalEulerAngles({0, 0, static_cast<float>(engine::Random::Range(0, 360))});
    // Both times vary by up to 20% either way, so a ShowTime of 0.2 gives 0.16 to 0.24 s and the
    // items don't blink in step.
    const float t1 = data.ShowTime * engine::Random::Range(0.8f, 1.2f);
    const float t2 = data.HideTime * engine::Random::Range(0.8f, 1.2f);
    own = tw::NewSequence();
    if (img) own->Append(Eased(FadeImage(img, 1, t1), tw::Ease::InSine));
    // The hold fills what the two fades leave: with a Duration of 0.8 and fades of 0.2 each it
    // lasts 0.4 s. The clamp keeps it from going negative when the fades together exceed Duration.
    own->AppendInterval(std::max(0.0f, data.Duration - t1 - t2));
    own->Append(Eased(tw::DOScale(GetTransform(), {0, 0, 0}, t2), tw::Ease::InSine));
    if (img) own->Join(Eased(FadeImage(img, 0, t2), tw::Ease::InSine));
    engine::Ref<engine::Transform> ref(GetTransform());
    // The getter and setter share this float, which keeps the current angle even if the transform
    // goes away.
    auto angle = std::make_shared<float>(GetTransform()->LocalEulerAngles().z);
    path->Join(tw::ToFloat([angle] { return *angle; },
                           [ref, angle](const float& z) {
                               *angle = z;
                               if (ref) ref->SetLocalEulerAngles({0, 0, z});
                           },
                           static_cast<float>(engine::Random::Range(0, 360)), data.Duration));
    path->Join(own);
}

// One item per two points gained, held within the limits: with 3 and 20, a gain of 4 gives 3, 30
// gives 15 and 100 gives 20. A zero or negative gain still gives minCount.
int32_t ProsperityMainTrophyAnim::ItemCount(int32_t gain, int32_t minCount, int32_t maxCount) {
    const int32_t n = gain / 2;
    if (n < minCount) return minCount;
    if (n > maxCount) return maxCount;
    return n;
}

// Builds a fresh set of items and one sequence that holds all their flights. A burst still running
// is killed first, so that only one is driven by the member.
void ProsperityMainTrophyAnim::Play(int32_t gain) {
    const int32_t n = ItemCount(gain, minItemCount, maxItemCount);
    engine::Transform* parent = trophyContent ? trophyContent : GetTransform();
    if (sequence) sequence->Kill(false);
    sequence = tw::NewSequence();
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("TrophyAnimItem", parent);
        auto* item = go->AddComponent<ProsperityMainTrophyAnimItem>();
        item->rect = go->AddComponent<engine::ui::RectTransform>();
        item->img = go->AddComponent<engine::ui::Image>();
        items.push_back(item);
        auto seq = tw::NewSequence();
        // Staggers the starts: at 0.05 s apart, item 0 leaves at once and item 10 after 0.5 s.
        seq->AppendInterval(itemInternal * static_cast<float>(i));
        if (!bezierPath.empty()) {
            // The index relies on the integer Range leaving out its upper bound, since size()
            // itself is past the end.
            BezierPathData& path = bezierPath[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(bezierPath.size())))];
            // Placed before the path tween is made, so that the item is already at its start when
            // the flight begins.
            if (path.StartPoint) go->GetTransform()->SetPosition(path.StartPoint->Position());
            item->img->color.a = 0;
            go->GetTransform()->SetLocalScale({1, 1, 1});
            // A curve needs two points at least; with fewer, no path tween is added.
            if (path.GetPoints().size() >= 2)
                seq->Append(Eased(tw::DOPath(go->GetTransform(), path.GetPoints(), animDuration, tw::PathType::CatmullRom),
                                  bezierCurve));
        } else {
            item->img->color.a = 0;
        }
        item->Play(seq, {itemShowTime, itemHideTime, animDuration});
        sequence->Join(seq);
    }
}

// Returns the sequence for the caller to join. It adds up to 5 x 0.2 = 1 s, whatever the length of
// the fill it accompanies.
tw::SequencePtr ProsperityMainTrophyAnim::PlayHaptics() {
    auto seq = tw::NewSequence();
    for (int i = 0; i < 5; ++i) {
        seq->AppendCallback([] { Haptics::Vibrate(50, Haptics::Style::Rigid); });
        seq->AppendInterval(0.2f);
    }
    return seq;
}

void ProsperityMainTrophyAnim::OnDestroy() {
    if (sequence) sequence->Kill(false);
}

// --- slider

void ProsperityMainBgSlider::SetLayout(RoadLayout l) {
    // Stretches the bar and its background from the first marker to the last: markers at 100, 400
    // and 900 give a length of 800 starting at 100. An empty layout is stored but leaves the rects
    // alone. The fill is not recomputed here, so set the value again after a new layout.
    layout = std::move(l);
    if (layout.Nodes.empty()) return;
    const float first = static_cast<float>(layout.Nodes.front().Position);
    const float d = static_cast<float>(layout.Nodes.back().Position) - first;
    for (engine::ui::RectTransform* r : {sliderRect, sliderBgRect}) {
        if (!r) continue;
        r->SetSizeWithCurrentAnchors({r->rect().width, d});
        r->anchoredPosition = {r->anchoredPosition.x, first};
    }
    if (slider) slider->SetLength(d);
}

// The number and the badge come from separate scores, which lets the badge show the target's stage
// while the number is still counting.
void ProsperityMainBgSlider::ShowValue(int32_t shown, int32_t stageOf) {
    if (stageItem) stageItem->SetStage(StageOf(stageOf));
    if (stageScore) stageScore->text = std::to_string(shown);
}

void ProsperityMainBgSlider::SetValueImmediate(int32_t v) {
    value = v;
    // A running animation is stopped before the new state is written, or its next step would
    // overwrite it.
    if (sequence) sequence->Kill(false);
    sequence.reset();
    ShowValue(v, v);
    if (slider) slider->SetValue(layout.ValueToFill(v));
}

void ProsperityMainBgSlider::AnimateTo(int32_t target, float delay, float duration, std::function<void()> onDone) {
    // Nothing to animate, so onDone runs before this call returns, without the delay. As value is
    // set to the target when an animation starts, repeating the same target during the run also
    // ends here.
    if (target == value) {
        if (onDone) onDone();
        return;
    }
    const int32_t from = value;
    value = target;
    const float end = layout.ValueToFill(target);
    if (sequence) sequence->Kill(false);
    sequence = tw::NewSequence();
    sequence->AppendInterval(delay);
    engine::Ref<ProsperityMainTrophyAnim> trophies(trophyAnim);
    // Only a rise sends trophies. The interval holds the fill back for one flight: with a delay of
    // 0.5 and a flight of 0.8 the bar starts at 1.3 s, while staggered later trophies are still
    // arriving.
    if (from < target && trophyAnim) {
        sequence->AppendCallback([trophies, gain = target - from] {
            if (trophies) trophies->Play(gain);
        });
        sequence->AppendInterval(trophyAnim->AnimDuration());
    }
    engine::Ref<WrappedSlider> bar(slider);
    // Starts from the bar's current fill, so an interrupted bar continues from where it stands.
    auto fill = tw::ToFloat([bar] { return bar ? bar->value() : 0.0f; },
                            [bar](const float& f) {
                                if (bar) bar->SetValue(f);
                            },
                            end, duration);
    sequence->Append(fill);
    engine::Ref<ProsperityMainBgSlider> self(this);
    // The score counts in a float of its own and is rounded for display, because fill is not
    // proportional to score between unevenly spaced markers.
    auto count = std::make_shared<float>(static_cast<float>(from));
    sequence->Join(tw::ToFloat([count] { return *count; },
                               [self, count, target](const float& f) {
                                   *count = f;
                                   if (self) self->ShowValue(static_cast<int32_t>(std::lround(f)), target);
                               },
                               static_cast<float>(target), duration));
    if (from < target && trophyAnim) sequence->Join(trophyAnim->PlayHaptics());
    sequence->OnComplete(std::move(onDone));
}

void ProsperityMainBgSlider::OnDestroy() {
    if (sequence) sequence->Kill(false);
}

// --- colour bands

void ProsperityMainBgFill::Apply(const ProsperityBgFill& fill) {
    // Position and size are set even for a fill without colours; the two areas are then coloured
    // independently.
    if (fillRect) {
        fillRect->anchoredPosition = {0, static_cast<float>(fill.Top)};
        fillRect->sizeDelta = {0, static_cast<float>(fill.Height)};
    }
    if (!fill.Colors) return;
    engine::Color c;
    if (darkArea && engine::ColorUtility::TryParseHtmlString(fill.Colors->DarkAreaColor, c)) darkArea->color = c;
    if (lightArea && engine::ColorUtility::TryParseHtmlString(fill.Colors->LightAreaColor, c)) lightArea->color = c;
}

// Creates the band objects in code, in the order of the fills, and adds them to those already in
// bands. BuildLayout sets no fills, so the layout passed here has to carry its own.
void ProsperityMainBgFillArea::Apply(const RoadLayout& layout) {
    engine::Transform* parent = itemRoot ? itemRoot : GetTransform();
    for (const ProsperityBgFill& fill : layout.Fills) {
        engine::GameObject* go = engine::GameObject::Create("ProsperityMainBgFill", parent);
        auto* band = go->AddComponent<ProsperityMainBgFill>();
        band->fillRect = go->AddComponent<engine::ui::RectTransform>();
        engine::GameObject* dark = engine::GameObject::Create("DarkArea", go->GetTransform());
        dark->AddComponent<engine::ui::RectTransform>();
        band->darkArea = dark->AddComponent<engine::ui::Image>();
        engine::GameObject* light = engine::GameObject::Create("LightArea", go->GetTransform());
        light->AddComponent<engine::ui::RectTransform>();
        band->lightArea = light->AddComponent<engine::ui::Image>();
        band->Apply(fill);
        bands.push_back(band);
    }
}

// --- background

RoadLayout ProsperityMainBg::BuildLayout(
    const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards) const {
    // Positions grow from the list's end padding. With end padding 20, spacing 10 and two cells of
    // height 200 whose markers sit at 100, the markers land at 120 and 330, and Height is 430 plus
    // the start padding.
    RoadLayout layout;
    double y = 0, s = 0, top = 0;
    if (prosperityMainAdapter) {
        const auto& p = prosperityMainAdapter->_Params;
        y = p.padding.end;
        s = p.spacing;
        top = p.padding.start;
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        ProsperityBgNode node;
        node.Reward = rewards[i];
        const ProsperityMainCellView* view = cellViewAsset ? cellViewAsset->GetView(node.Style->StyleId) : nullptr;
        static const RangeReward kNone;
        const double anchor = view ? view->ExpAnchorY() : 0;
        // A null reward is measured as an empty range; a cell without a view counts as height 0.
        const double height = view ? view->GetHeight(rewards[i] ? *rewards[i] : kNone) : 0;
        if (i > 0) y += s;
        node.Position = y + anchor;
        y += height;
        layout.Nodes.push_back(std::move(node));
    }
    layout.Height = y + top;
    return layout;
}

void ProsperityMainBg::Setup(const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards) {
    RoadLayout layout = BuildLayout(rewards);
    // Height has to be read before the layout is moved into the slider.
    if (bgRect) bgRect->SetSizeWithCurrentAnchors({bgRect->rect().width, static_cast<float>(layout.Height)});
    if (bgSlider) bgSlider->SetLayout(std::move(layout));
}

void ProsperityMainBg::LateUpdate() {
    // The adapter's inset is read only once it is initialised; until then the background stays
    // where it is.
    if (!bgRect || !prosperityMainAdapter || !prosperityMainAdapter->IsInitialized()) return;
    bgRect->anchoredPosition = {bgRect->anchoredPosition.x, prosperityMainAdapter->ContentVirtualInsetFromViewportEnd()};
}
