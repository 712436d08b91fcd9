/*
 * Runs the reveal as a chain of callbacks. DrawCardAnimalView stores the request and hands the
 * animal to Animal3DView, which opens the capsule, loads the model and plays its entrance; when
 * that ends, control returns to OnModelShown for the name, rarity and stars, and the request's own
 * callbacks follow. Prepare comes before Show, since it hides the texts and sets up the capsule.
 * The attribute rows run separately: a Show call fills them and PlayCountUp then animates the rows
 * on display. Delayed steps hold a Ref and test it, because the view may be gone by then.
 */
#include "game/animals/ui/AnimalReveal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/survival/RoleQuery.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/AnimalBase.h"
#include "game/animals/ResRender.h"
#include "game/kit/AudioController.h"
#include "game/survival/CharacterAnim.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/gacha/GachaWrapping.h"
#include "model/Animal.h"
#include "model/RoleBird.h"

namespace tw = engine::tween;

// The delay depends on the slot, not on how many stars are new: from 2 to 4 stars with 5 slots,
// slot 2 pops at 0.82 s and slot 3 at 1.18 s. The list is empty when star is not above oldStar.
std::vector<DrawCardAnimalView::StarPop> DrawCardAnimalView::StarPops(int32_t oldStar, int32_t star, int32_t maxStar) {
    std::vector<StarPop> pops;
    const int32_t last = std::min(star, maxStar);
    for (int32_t i = std::max(0, oldStar); i < last; ++i) pops.push_back({i, 0.36f * float(i) + 0.1f});
    return pops;
}

// The configured list decides both order and content. With stats {1: 50, 3: 20} and the order 3, 2
// the rows are (3, 20) and (2, 0); career 1 is left out.
std::vector<std::pair<int32_t, int64_t>> BaseAnimalAttrTab::Rows(const std::map<int32_t, int64_t>& stats,
                                                                 const std::vector<int32_t>& showStatSort) {
    std::vector<std::pair<int32_t, int64_t>> rows;
    rows.reserve(showStatSort.size());
    for (int32_t career : showStatSort) {
        auto it = stats.find(career);
        rows.emplace_back(career, it == stats.end() ? 0 : it->second);
    }
    return rows;
}

// ---- Animal3DView

Res2DRender* Animal3DView::Render() {
    if (!res2DRender) res2DRender = engine::Ref<Res2DRender>(GetGameObject()->GetOrAddComponent<Res2DRender>());
    return res2DRender.Get();
}

AnimalBase* Animal3DView::Model() const {
    auto* render = res2DRender.Get();
    auto* stage = render ? render->render.Get() : nullptr;
    return stage ? stage->currentAnimal.Get() : nullptr;
}

void Animal3DView::Prepare(int32_t wrappingIndex, bool withWrapping) {
    Res2DRender* render = Render();
    render->Init();
    // The previous capsule goes first, so preparing the same view repeatedly does not pile
    // capsules up.
    if (auto* old = wrapping.Get()) engine::DestroyImmediate(old->GetGameObject());
    wrapping = {};
    if (!withWrapping || wrappingIndex < 0 || size_t(wrappingIndex) >= res3DWrappingPre.size()) return;
    const std::string& name = res3DWrappingPre[size_t(wrappingIndex)];
    if (!engine::Template::IsRegistered(name)) return;
    engine::GameObject* go = engine::Instantiate(name);
    auto* capsule = go ? go->GetComponent<GachaWrapping>() : nullptr;
    // An instance without the capsule component is of no use here and is destroyed, not left in
    // the scene; the reveal then runs without a capsule.
    if (!capsule) {
        if (go) engine::DestroyImmediate(go);
        return;
    }
    engine::Transform* at = render->ResContent();
    capsule->Place(at ? at->Position() : engine::Vector3(0, 0, 0), at);
    capsule->SetPhysics(false);
    wrapping = engine::Ref<GachaWrapping>(capsule);
}

void Animal3DView::Reveal(const response::AnimalInfo& info, bool celebrate, std::function<void()> onShown) {
    // Kept in members because the capsule opens over time and ShowModel reads them only
    // afterwards.
    info_ = info;
    celebrate_ = celebrate;
    onShown_ = std::move(onShown);
    GachaWrapping* capsule = wrapping.Get();
    if (!capsule) {
        ShowModel();
        return;
    }
    engine::Ref<Animal3DView> self(this);
    capsule->Open([self] {
        if (auto* view = self.Get()) view->ShowModel();
    });
}

void Animal3DView::PlayWrappingOpen(std::function<void()> done) {
    GachaWrapping* capsule = wrapping.Get();
    if (!capsule) {
        if (done) done();
        return;
    }
    capsule->Open(std::move(done));
}

void Animal3DView::ShowModel() {
    if (auto* capsule = wrapping.Get()) capsule->GetGameObject()->SetActive(false);
    engine::Ref<Animal3DView> self(this);
    Render()->ShowAnimal(info_.modelid(), [self](AnimalBase* model) {
        Animal3DView* view = self.Get();
        if (!view || !model) return;
        AudioController::Instance().PlaySound(kModelSound);
        model->DisableDynamicBones();
        model->GetGameObject()->SetActive(true);
        // Ends an entrance still running from an earlier reveal, so that two sequences do not
        // compete.
        view->StopEntrance();
        engine::Ref<engine::Transform> t(model->GetTransform());
        engine::Ref<AnimalBase> animal(model);
        t->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
        // The spin is applied on top of this starting rotation, not added step by step: 180
        // degrees turns the model's back and 360 brings it to exactly where it began.
        const engine::Quaternion start = t->LocalRotation();
        auto spin = tw::ToFloat([] { return 0.0f; },
                                [t, start](const float& deg) {
                                    if (auto* tr = t.Get())
                                        tr->SetLocalRotation(engine::Quaternion::AngleAxis(deg, engine::Vector3(0, 1, 0)) * start);
                                },
                                360.0f, kEntranceSeconds);
        spin->SetEase(tw::Ease::Linear);
        auto seq = tw::NewSequence();
        // Scale and spin share the first 0.8 s; after the 0.3 s pause the landing step runs at 1.1
        // s, and after another 1.0 s onShown_ follows at 2.1 s.
        seq->Append(tw::DOScale(t.Get(), engine::Vector3(1, 1, 1), kEntranceSeconds));
        seq->Join(spin);
        seq->AppendInterval(kEntrancePause);
        seq->AppendCallback([self, animal] {
            AudioController::Instance().PlaySound(kLandSound);
            auto* m = animal.Get();
            if (!m) return;
            // The dynamic bones were switched off before the model was scaled and spun; they come
            // back once it stands still.
            m->EnableDynamicBones(1);
            if (auto* anim = m->GetGameObject()->GetComponentInChildren<CharacterAnim>()) anim->SetMoveState(MoveState::Victory, true);
            if (auto* v = self.Get(); v && v->celebrate_)
                if (auto* render = v->res2DRender.Get()) render->PlaySpreadFlowers();
        });
        seq->AppendInterval(kShownPause);
        seq->AppendCallback([self] {
            if (auto* v = self.Get(); v && v->onShown_) {
                // The local copy keeps the function alive while it runs, even if the call destroys
                // the view that owns the member.
                auto shown = v->onShown_;  // may close the view
                shown();
            }
        });
        seq->SetLink(view);
        view->entrance_ = seq;
    });
    // A model that cannot be loaded: no entrance, but the reveal goes on.
    if (!Model() && onShown_) {
        auto shown = onShown_;
        shown();
    }
}

void Animal3DView::StopEntrance() {
    if (entrance_) entrance_->Kill(false);
    entrance_.reset();
}

void Animal3DView::Release() {
    StopEntrance();
    if (auto* render = res2DRender.Get()) render->ReleaseRender();
    wrapping = {};
}

// ---- DrawCardAnimalView

void DrawCardAnimalView::Prepare(int32_t wrappingIndex, bool withWrapping) {
    // The name and stars stay hidden until OnModelShown, so they do not give the animal away
    // early.
    if (auto* root = uiRoot.Get()) root->SetActive(false);
    if (auto* view = animal3DView.Get()) view->Prepare(wrappingIndex, withWrapping);
}

void DrawCardAnimalView::Show(AnimalRevealData request) {
    request_ = std::move(request);
    Animal3DView* view = animal3DView.Get();
    if (!view) return;
    engine::Ref<DrawCardAnimalView> self(this);
    // IsUpgrade becomes the celebrate flag, so the flowers after landing appear for an upgrade and
    // not for a draw.
    view->Reveal(request_.Animal, request_.IsUpgrade, [self] {
        if (auto* v = self.Get()) v->OnModelShown();
    });
}

void DrawCardAnimalView::OnModelShown() {
    if (auto* root = uiRoot.Get()) root->SetActive(true);
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    const int32_t oldStar = request_.PreviousStars;
    for (size_t i = 0; i < startList.size(); ++i) {
        OneStarInfo* slot = startList[i].Get();
        if (!slot) continue;
        // Every slot is set again, as the view may have shown another animal before: with maxStar
        // 5 and 2 old stars, slots 0 to 4 are visible and stars 0 and 1 are lit.
        slot->GetGameObject()->SetActive(int32_t(i) < maxStar);
        if (auto* star = slot->star.Get()) star->GetGameObject()->SetActive(int32_t(i) < oldStar);
    }
    StopStars();
    starSequence_ = tw::NewSequence();
    float at = 0.0f;
    // Capped by the number of slots as well as by maxStar, which keeps pop.index inside startList.
    for (const auto& pop : StarPops(oldStar, request_.Animal.star(), std::min<int32_t>(maxStar, int32_t(startList.size())))) {
        engine::Ref<OneStarInfo> slot = startList[size_t(pop.index)];
        // Pop times count from the start, while the sequence needs gaps: 0.82 and 1.18 become
        // intervals of 0.82 and 0.36.
        starSequence_->AppendInterval(pop.at - at);
        at = pop.at;
        starSequence_->AppendCallback([slot] {
            OneStarInfo* s = slot.Get();
            engine::ui::Image* star = s ? s->star.Get() : nullptr;
            if (!star) return;
            star->GetGameObject()->SetActive(true);
            AudioController::Instance().PlaySound(kStarSound);
            engine::Transform* t = star->GetTransform();
            // A sequence of its own, so the bounce does not delay the next star. It lasts 0.06 +
            // 0.3 = 0.36 s, just the spacing between two pops.
            auto bounce = tw::NewSequence();
            bounce->Append(tw::DOScale(t, engine::Vector3(1.4f, 1.4f, 1.4f), 0.06f));
            bounce->Append(tw::DOScale(t, engine::Vector3(1, 1, 1), 0.3f));
            bounce->SetLink(star);
        });
    }
    engine::Ref<DrawCardAnimalView> self(this);
    // Follows the last pop's start without waiting for its bounce. With no new stars it is the
    // sequence's only step, so OnSecondary still runs.
    starSequence_->AppendCallback([self] {
        if (auto* v = self.Get(); v && v->request_.OnSecondary) {
            auto done = v->request_.OnSecondary;
            done();
        }
    });
    starSequence_->SetLink(this);
    if (auto* name = animalName.Get()) name->text = ItemAssets::Name(request_.Animal.modelid());
    if (auto* badge = rarity.Get()) badge->Show(request_.Animal.modelid());
    // Comes last and through a copy: the callback may close the view, and nothing after it touches
    // a member.
    if (request_.OnConfirm) {
        auto shown = request_.OnConfirm;
        shown();
    }
}

void DrawCardAnimalView::StopStars() {
    if (starSequence_) starSequence_->Kill(false);
    starSequence_.reset();
}

void DrawCardAnimalView::Release() {
    StopStars();
    if (auto* view = animal3DView.Get()) view->Release();
}

// ---- AnimalAttrItem

AnimalAttrItem* AnimalAttrItem::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("AnimalAttrItem", parent);
    auto* row = go->AddComponent<AnimalAttrItem>();
    row->attrIcon = engine::Ref<engine::ui::Image>(engine::GameObject::Create("Icon", go->GetTransform())->AddComponent<engine::ui::Image>());
    row->title = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Title", go->GetTransform())->AddComponent<engine::ui::Text>());
    row->info = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Info", go->GetTransform())->AddComponent<engine::ui::Text>());
    // Awake finds no text if it runs as the component is added, so the base colour is taken here
    // for a built row.
    row->infoColor = row->info->color;
    return row;
}

void AnimalAttrItem::Awake() {
    if (auto* text = info.Get()) infoColor = text->color;
}

// CareerType is also what PlayCountUp later uses to look up the row's old and new values.
void AnimalAttrItem::Set(int32_t careerType, int64_t value) {
    CareerType = careerType;
    if (auto* icon = attrIcon.Get()) {
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = RoleQuery::GetCareerIcon(careerType);
    }
    if (auto* t = title.Get()) t->text = engine::Localization::Get(RoleQuery::GetCareerLabel(careerType));
    if (auto* t = info.Get()) t->text = std::to_string(value);
}

// Two phases of animationDuration each: with the default 1 s the text grows to 1.5 times its size,
// turns green and counts during the first second, then shrinks and fades back during the next.
// Without a value text the sequence returned is empty.
std::shared_ptr<tw::Sequence> AnimalAttrItem::CountUp(int64_t from, int64_t to) {
    auto seq = tw::NewSequence();
    engine::ui::Text* text = info.Get();
    if (!text) return seq;
    engine::Ref<engine::ui::Text> target(text);
    // Taken from the stored colour, not from the text, which may still be tinted by a count-up
    // that was cut short.
    const engine::Color base = infoColor, green = greenColor;
    auto grow = tw::DOScale(text->GetTransform(), engine::Vector3(1.5f, 1.5f, 1.5f), animationDuration);
    grow->SetEase(tw::Ease::OutQuad);
    auto flash = tw::ToFloat([] { return 0.0f; },
                             [target, base, green, from, to](const float& p) {
                                 auto* t = target.Get();
                                 if (!t) return;
                                 t->color = engine::Color::Lerp(base, green, p);
                                 // Interpolated in double and rounded: from 100 to 250, p = 0.5
                                 // shows 175, and p = 1 shows the target.
                                 t->text = std::to_string(std::llround(double(from) + double(to - from) * double(p)));
                             },
                             1.0f, animationDuration);
    flash->SetEase(tw::Ease::Linear);
    auto shrink = tw::DOScale(text->GetTransform(), engine::Vector3(1, 1, 1), animationDuration);
    shrink->SetEase(tw::Ease::InQuad);
    auto fade = tw::ToFloat([] { return 0.0f; },
                            [target, base, green](const float& p) {
                                if (auto* t = target.Get()) t->color = engine::Color::Lerp(green, base, p);
                            },
                            1.0f, animationDuration);
    fade->SetEase(tw::Ease::Linear);
    seq->Append(grow);
    seq->Join(flash);
    seq->Append(shrink);
    seq->Join(fade);
    seq->SetLink(text);
    return seq;
}

// ---- BaseAnimalAttrTab

namespace {
std::map<int32_t, int64_t> ToMap(const google::protobuf::Map<int32_t, int64_t>& m) { return {m.begin(), m.end()}; }
const std::vector<int32_t>& StatSort() {
    // Gives the function something lasting to return by reference; without a star config the tab
    // then shows no rows.
    static const std::vector<int32_t> none;
    const auto* cfg = AnimalQuery::GetStarConfig();
    return cfg ? cfg->ShowStatSort : none;
}
}  // namespace

// Rows are pooled: missing ones are added, surplus ones are hidden and kept. Going from 5 careers
// to 3 hides the last two and sets active_ to 3.
void BaseAnimalAttrTab::ShowStats(const std::map<int32_t, int64_t>& stats) {
    const auto rows = Rows(stats, StatSort());
    engine::Transform* parent = attrParent ? attrParent.Get() : GetTransform();
    while (rows_.size() < rows.size()) {
        engine::GameObject* go = engine::Template::IsRegistered(itemPre) ? engine::Instantiate(itemPre, parent) : nullptr;
        // A template that is missing or lacks the row component falls back to a row built in code,
        // so the loop gains one row on each pass and ends.
        AnimalAttrItem* row = go ? go->GetComponent<AnimalAttrItem>() : nullptr;
        if (!row) {
            if (go) engine::DestroyImmediate(go);
            row = AnimalAttrItem::Build(parent);
        }
        rows_.emplace_back(row);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        AnimalAttrItem* row = rows_[i].Get();
        if (!row) continue;
        row->GetGameObject()->SetActive(i < rows.size());
        if (i < rows.size()) row->Set(rows[i].first, rows[i].second);
    }
    active_ = rows.size();
}

void BaseAnimalAttrTab::ShowInfo(const response::AnimalInfo& info, bool showOld) {
    ShowStats(ToMap(showOld ? info.oldcareerstatmap() : info.newcareerstatmap()));
}

void BaseAnimalAttrTab::ShowAnimal(int32_t animalId) {
    auto animal = AnimalQuery::TryGetAnimal(animalId);
    if (!animal) return;
    std::map<int32_t, int64_t> stats;
    for (const auto& [career, value] : animal->careerStatMap) stats[career] = value;
    ShowStats(stats);
}

// Surplus pooled rows are left out through active_, and destroyed ones through the null test, so
// the result can be shorter than active_.
std::vector<AnimalAttrItem*> BaseAnimalAttrTab::ActiveRows() const {
    std::vector<AnimalAttrItem*> out;
    for (size_t i = 0; i < active_ && i < rows_.size(); ++i)
        if (auto* row = rows_[i].Get()) out.push_back(row);
    return out;
}

// Works on the rows of the latest ShowInfo or ShowAnimal, so one of them has to run first. Rows
// start 0.2 s apart, at 0, 0.2 and 0.4 s, and overlap, since each count-up takes longer than that
// step.
void BaseAnimalAttrTab::PlayCountUp(const response::AnimalInfo& info) {
    if (countUp_) countUp_->Kill(false);
    // Row count-ups are separate sequences, so stopping countUp_ alone would leave those already
    // started writing to the same texts.
    for (const auto& t : rowTweens_)
        if (t) t->Kill(false);
    rowTweens_.clear();
    const auto olds = ToMap(info.oldcareerstatmap()), news = ToMap(info.newcareerstatmap());
    auto valueOf = [](const std::map<int32_t, int64_t>& m, int32_t career) {
        auto it = m.find(career);
        return it == m.end() ? int64_t(0) : it->second;
    };
    countUp_ = tw::NewSequence();
    engine::Ref<BaseAnimalAttrTab> self(this);
    for (AnimalAttrItem* row : ActiveRows()) {
        engine::Ref<AnimalAttrItem> ref(row);
        const int64_t from = valueOf(olds, row->CareerType), to = valueOf(news, row->CareerType);
        // The row's sequence is created only when its turn comes, and is stored so that a restart
        // or the tab's destruction can stop it.
        countUp_->AppendCallback([self, ref, from, to] {
            auto* tab = self.Get();
            auto* r = ref.Get();
            if (tab && r) tab->rowTweens_.push_back(r->CountUp(from, to));
        });
        countUp_->AppendInterval(kRowStep);
    }
    countUp_->SetLink(this);
}

void BaseAnimalAttrTab::OnDestroy() {
    if (countUp_) countUp_->Kill(false);
    for (const auto& t : rowTweens_)
        if (t) t->Kill(false);
    rowTweens_.clear();
}
