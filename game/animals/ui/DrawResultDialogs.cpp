/*
 * Builds and runs the two single-animal result dialogs in code, with no prefab behind them.
 * Register functions describe the object trees, and AnimalRevealLayout supplies the view and tab
 * that both share. On showing, a dialog prepares its view and subscribes to a route; a pushed
 * message is then parsed into an animal and handed to the view as a reveal request whose callbacks
 * fill the attribute tab. Close and OnDestroy both release the view and drop the subscription, and
 * closing_ keeps a second Close from repeating that work until the next Show.
 */
#include "game/animals/ui/DrawResultDialogs.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/kit/AnimationKit.h"
#include "game/animals/ResRender.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/gacha/GachaWrapping.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/kit/AudioController.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/items/ui/RewardPresenter.h"
#include "proto/general_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// The animals of a result message; false (logged) when its data is not one.
bool ParseAnimals(const ws_proto::GeneralMsgData& message, response::AnimalInfoResp& resp) {
    // The router delivers the payload as raw bytes, so the parse result is the one check here that
    // the message really carries animals. On false the callers return early and the dialog stays
    // open on its subscription.
    if (resp.ParseFromString(message.data())) return true;
    engine::Log::Error("animal result: " + message.event() + " does not decode");
    return false;
}
// Adds the RectTransform at once, so that components added by the builders below land on an object
// already laid out as UI.
engine::GameObject* Child(const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// A template on the callback type, so that a lambda can be moved straight into the button's
// onClick. The Image goes on before the Button that shares its object.
template <class F>
engine::GameObject* ButtonOf(const char* name, engine::Transform* parent, F onClick) {
    auto* go = Child(name, parent);
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>()->onClick.Add(std::move(onClick));
    return go;
}

// A gained animal's draw result (no capsule reveal), for the reward presenter.
bool ShowGainedAnimal(const response::AnimalInfo& animal, std::function<void()> done) {
    // ResultEvent stays empty in this context, so Subscribe returns early and the dialog waits for
    // no message; the animal is passed in directly below.
    auto context = std::make_shared<DrawResultContext>();
    context->WithWrapping = false;
    context->onCloseAction = std::move(done);
    // The presenter may ask for this dialog before other code has registered its template, so it
    // is registered on demand. The check keeps a second gain from registering it again.
    if (!engine::Template::IsRegistered("Dialog/DrawCardResultDialog")) DrawCardResultDialog::RegisterTemplate();
    auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context, DialogShowOption::kStack);
    // False tells the presenter that no dialog came up, so nothing will be revealed for this
    // animal.
    if (!dialog) return false;
    dialog->ShowAnimals({animal});
    return true;
}
// The comma expression turns a call into a constant's initialiser, so the hook is installed while
// the program's globals are initialised and no explicit setup call is needed. The value itself is
// simply true.
const bool gainedAnimalViewInstalled = (RewardPresenter::SetAnimalResultView(&ShowGainedAnimal), true);
}  // namespace

// One static controller is built on the first call and shared by the five capsule templates, which
// differ in name alone. BuildView calls this for each view it makes, so the loop skips names that
// are already registered and repeated calls cost little.
void AnimalRevealLayout::RegisterCapsules() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->parameters = {{"Open", engine::AnimatorControllerParameterType::Trigger}};
        c->layers = {"Base Layer"};
        // Event times are fractions of the clip length: with kOpenSeconds at 1.0 they fall at 0,
        // 0.4 and 0.999 seconds. "OpenComplete" sits just before the end rather than on it, so it
        // still lies inside the clip. Changing kOpenSeconds scales the three together.
        engine::AnimationClip open{"Open", kOpenSeconds, {{0.0f, "Prepare"}, {0.4f * kOpenSeconds, "Open"}, {0.999f * kOpenSeconds, "OpenComplete"}}};
        c->actionClips = {{"Open", open}};
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    for (int32_t rarity = 0; rarity < kRarities; ++rarity) {
        const std::string name = "GachaWrapping_" + std::to_string(rarity);
        if (engine::Template::IsRegistered(name)) continue;
        // Runs for each instance made from the template, after RegisterCapsules has returned. It
        // can name controller without capturing it because that variable is static.
        engine::Template::Register(name, [](engine::GameObject& root) {
            auto* capsule = root.AddComponent<GachaWrapping>();
            auto* animator = root.AddComponent<engine::Animator>();
            animator->SetController(controller);
            animator->SetEnabled(false);  // on once placed
            capsule->animator = engine::Ref<engine::Animator>(animator);
            capsule->animEventHelper = engine::Ref<AnimEventHelper>(root.AddComponent<AnimEventHelper>());
            capsule->wrapperRigidbody = engine::Ref<engine::Rigidbody>(root.AddComponent<engine::Rigidbody>());
            // Effects are created inactive as children of the capsule, so neither is visible on a
            // fresh instance. The lambda borrows root by reference, which holds because it is
            // called only inside this builder.
            auto effect = [&root](const char* n) {
                auto* go = engine::GameObject::Create(n, root.GetTransform());
                go->SetActive(false);
                return engine::Ref<engine::ParticleSystem>(go->AddComponent<engine::ParticleSystem>());
            };
            capsule->prepareEffect = effect("PrepareEffect");
            capsule->openEffect = effect("OpenEffect");
        });
    }
}

// Makes the capsule templates first, because the view refers to them by name and not by pointer.
// The name, rarity badge and stars go under a separate UiRoot, so they can be shown or hidden
// apart from the 3D picture, and callers hang their own widgets there too.
DrawCardAnimalView* AnimalRevealLayout::BuildView(engine::Transform* parent) {
    RegisterCapsules();
    auto* go = Child("AnimalView", parent);
    auto* view = go->AddComponent<DrawCardAnimalView>();
    auto* view3D = go->AddComponent<Animal3DView>();
    go->AddComponent<engine::ui::RawImage>();
    view3D->res2DRender = engine::Ref<Res2DRender>(go->AddComponent<Res2DRender>());
    // List position equals rarity: index 3 holds "GachaWrapping_3". The names must match those
    // built in RegisterCapsules.
    for (int32_t rarity = 0; rarity < kRarities; ++rarity) view3D->res3DWrappingPre.push_back("GachaWrapping_" + std::to_string(rarity));
    view->animal3DView = engine::Ref<Animal3DView>(view3D);
    auto* ui = Child("UiRoot", go->GetTransform());
    view->uiRoot = engine::Ref<engine::GameObject>(ui);
    view->animalName = engine::Ref<engine::ui::Text>(Child("AnimalName", ui->GetTransform())->AddComponent<engine::ui::Text>());
    auto* rarity = Child("Rarity", ui->GetTransform());
    auto* badge = rarity->AddComponent<AssetRarityView>();
    badge->panelImg = engine::Ref<engine::ui::Image>(rarity->AddComponent<engine::ui::Image>());
    // Starts at 1, so the list is one shorter than kRarities: four sprites, with "rarity_1" at
    // index 0 and "rarity_4" at index 3. Rarity 0 gets no badge sprite.
    for (int32_t r = 1; r < kRarities; ++r) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = "rarity_" + std::to_string(r);
        badge->panelSprite.push_back(sprite);
    }
    view->rarity = engine::Ref<AssetRarityView>(badge);
    auto* stars = Child("Stars", ui->GetTransform());
    // A slot is a background with a separate "StarOn" image as its child, so the lit star can
    // change while the empty slot stays in place. The list keeps creation order, from first star
    // to fifth.
    for (int32_t i = 0; i < kStarSlots; ++i) {
        auto* slotGo = Child("Star", stars->GetTransform());
        auto* slot = slotGo->AddComponent<OneStarInfo>();
        slot->bg = engine::Ref<engine::ui::Image>(slotGo->AddComponent<engine::ui::Image>());
        slot->star = engine::Ref<engine::ui::Image>(Child("StarOn", slotGo->GetTransform())->AddComponent<engine::ui::Image>());
        view->startList.emplace_back(slot);
    }
    return view;
}

// The rows get a parent of their own, so the tab can fill it without touching other children of
// the tab object.
BaseAnimalAttrTab* AnimalRevealLayout::BuildAttrTab(engine::Transform* parent) {
    auto* go = Child("AttrTab", parent);
    auto* tab = go->AddComponent<BaseAnimalAttrTab>();
    tab->attrParent = engine::Ref<engine::Transform>(Child("Rows", go->GetTransform())->GetTransform());
    return tab;
}

void DrawCardResultDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/DrawCardResultDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<DrawCardResultDialog>();
        d->animalView = engine::Ref<DrawCardAnimalView>(AnimalRevealLayout::BuildView(root.GetTransform()));
        // Attached under the view's own uiRoot, so the tab and the confirm button follow the
        // visibility of the name and stars. Skip hangs on the dialog root instead and can be shown
        // independently of them.
        d->attrTab = engine::Ref<BaseAnimalAttrTab>(AnimalRevealLayout::BuildAttrTab(d->animalView->uiRoot->GetTransform()));
        // The buttons capture a Ref and test it before use, so a click that arrives after the
        // dialog has gone does nothing.
        engine::Ref<DrawCardResultDialog> self(d);
        ButtonOf("Confirm", d->animalView->uiRoot->GetTransform(), [self] {
            if (self) self->OnConfirmClick();
        });
        d->skipBtn = engine::Ref<engine::GameObject>(ButtonOf("Skip", root.GetTransform(), [self] {
            if (self) self->OnSkipClick();
        }));
    });
}

void UpgradeSingleDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/UpgradeSingleDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<UpgradeSingleDialog>();
        d->animalView = engine::Ref<DrawCardAnimalView>(AnimalRevealLayout::BuildView(root.GetTransform()));
        // This dialog has a second "UiRoot" directly under its root, beside the view's own. It
        // holds the tab and the confirm button, which lets Show hide them while the view is still
        // playing the reveal.
        auto* ui = Child("UiRoot", root.GetTransform());
        d->uiRoot = engine::Ref<engine::GameObject>(ui);
        d->attrTab = engine::Ref<BaseAnimalAttrTab>(AnimalRevealLayout::BuildAttrTab(ui->GetTransform()));
        engine::Ref<UpgradeSingleDialog> self(d);
        ButtonOf("Confirm", ui->GetTransform(), [self] {
            if (self) self->Close();
        });
    });
}

// Holds at most one subscription: an earlier one is dropped before the new route is looked at.
// With an empty route or an uninitialised router nothing is stored, so a later Unsubscribe has
// nothing to undo.
void AnimalResultSubscription::Subscribe(const std::string& route, std::function<void(const ws_proto::GeneralMsgData&)> handler) {
    Unsubscribe();
    auto& router = GameMessageRouter::Instance();
    if (route.empty() || !router.Initialized()) return;
    route_ = route;
    id_ = router.Subscribe(route_, std::move(handler));
}

void AnimalResultSubscription::Unsubscribe() {
    // A non-empty route_ is the mark of a live subscription; id_ is not reset and means nothing
    // without it. Clearing the route makes repeated calls harmless, which Close, OnDestroy and the
    // destructor rely on.
    if (route_.empty()) return;
    GameMessageRouter::Instance().Unsubscribe(route_, id_);
    route_.clear();
}

// ---- DrawCardResultDialog

void DrawCardResultDialog::Show() {
    // Re-arms Close, so the same dialog object can be shown and closed again.
    closing_ = false;
    if (auto* skip = skipBtn.Get()) skip->SetActive(false);
    // The enum's number is used directly as the capsule index, so AnimalRarity values must stay in
    // step with the "GachaWrapping_" names. Without a context the rarity is None and wrapping
    // stays on.
    const int32_t rarity = static_cast<int32_t>(dialogContext ? dialogContext->Rarity : AnimalRarity::None);  // the wrapping index
    const bool withWrapping = dialogContext ? dialogContext->WithWrapping : true;
    if (auto* view = animalView.Get()) view->Prepare(rarity, withWrapping);
    // The handler captures this, not a Ref, so the subscription must not outlive the dialog;
    // OnDestroy and the member's destructor both end it.
    result_.Subscribe(dialogContext ? dialogContext->ResultEvent : std::string(),
                      [this](const ws_proto::GeneralMsgData& m) { OnResult(m); });
}

void DrawCardResultDialog::OnResult(const ws_proto::GeneralMsgData& message) {
    response::AnimalInfoResp resp;
    if (!ParseAnimals(message, resp)) return;
    ShowAnimals({resp.animalinfo().begin(), resp.animalinfo().end()});
}

// Reached from a server message or directly from ShowGainedAnimal. The whole list is kept, but
// just the front animal is marked new and revealed.
void DrawCardResultDialog::ShowAnimals(const std::vector<response::AnimalInfo>& list) {
    animals = list;
    if (animals.empty()) {
        Close();
        return;
    }
    const response::AnimalInfo& first = animals.front();
    AnimalQuery::MarkNew(first.id());
    if (auto* view = animalView.Get()) {
        AnimalRevealData request;
        request.Animal = first;
        engine::Ref<DrawCardResultDialog> self(this);
        // Called by the view, possibly much later, so it looks the dialog up again and reads the
        // animal from the stored list instead of capturing it.
        request.OnConfirm = [self] {
            auto* dialog = self.Get();
            if (!dialog || dialog->animals.empty()) return;
            if (auto* tab = dialog->attrTab.Get()) tab->ShowInfo(dialog->animals.front(), false);
        };
        view->Show(std::move(request));
    }
    // Show hides the button, and it comes back here once there is a result, provided the opener
    // supplied OnSkip.
    if (auto* skip = skipBtn.Get()) skip->SetActive(dialogContext && dialogContext->OnSkip);
}

void DrawCardResultDialog::OnConfirmClick() {
    if (closing_) return;
    AudioController::Instance().PlaySound(kConfirmSound);
    Close();
}

void DrawCardResultDialog::OnSkipClick() {
    if (closing_) return;
    // The opener's skip action runs before Close, while the context and the dialog are still in
    // place.
    if (dialogContext && dialogContext->OnSkip) dialogContext->OnSkip();
    Close();
}

void DrawCardResultDialog::Close() {
    if (closing_) return;  // once per showing
    closing_ = true;
    if (auto* view = animalView.Get()) view->Release();
    Dialog<DrawResultContext>::Close();
    result_.Unsubscribe();
}

// Covers a dialog destroyed without Close. After a normal Close the Unsubscribe here finds an
// empty route and returns.
void DrawCardResultDialog::OnDestroy() {
    if (auto* view = animalView.Get()) view->Release();
    result_.Unsubscribe();
}

// ---- UpgradeSingleDialog

void UpgradeSingleDialog::Show() {
    closing_ = false;
    if (auto* view = animalView.Get()) view->Prepare(0, true);
    // The tab and confirm button stay hidden until the reveal calls OnConfirm, so an upgrade
    // cannot be confirmed through the button before its animal is on show.
    if (auto* root = uiRoot.Get()) root->SetActive(false);
    result_.Subscribe(kResultEvent, [this](const ws_proto::GeneralMsgData& m) { OnResult(m); });
}

void UpgradeSingleDialog::OnResult(const ws_proto::GeneralMsgData& message) {
    response::AnimalInfoResp resp;
    if (!ParseAnimals(message, resp)) return;
    if (resp.animalinfo().empty()) {
        Close();
        return;
    }
    animal = resp.animalinfo(0);
    // The opposite of the draw dialog's MarkNew: an upgraded animal loses its new mark.
    AnimalQuery::ClearNewMark(animal.id());
    auto* view = animalView.Get();
    if (!view) return;
    AnimalRevealData request;
    request.Animal = animal;
    request.IsUpgrade = true;
    // An upgrade is taken to add one star: an animal arriving with 3 stars is revealed with 2 as
    // its earlier count.
    request.PreviousStars = animal.star() - 1;
    engine::Ref<UpgradeSingleDialog> self(this);
    request.OnConfirm = [self] {
        auto* dialog = self.Get();
        if (!dialog) return;
        if (auto* root = dialog->uiRoot.Get()) root->SetActive(true);
        if (auto* tab = dialog->attrTab.Get()) tab->ShowInfo(dialog->animal, true);
    };
    // A second callback, separate from OnConfirm, which has already filled the rows; this one
    // starts their count-up. Both read dialog->animal when they run, so they use whatever result
    // was stored last.
    request.OnSecondary = [self] {
        auto* dialog = self.Get();
        if (!dialog) return;
        if (auto* tab = dialog->attrTab.Get()) tab->PlayCountUp(dialog->animal);
    };
    view->Show(std::move(request));
}

void UpgradeSingleDialog::Close() {
    if (closing_) return;
    closing_ = true;
    if (auto* view = animalView.Get()) view->Release();
    Dialog<UpgradeResultContext>::Close();
    result_.Unsubscribe();
}

void UpgradeSingleDialog::OnDestroy() {
    if (auto* view = animalView.Get()) view->Release();
    result_.Unsubscribe();
}
