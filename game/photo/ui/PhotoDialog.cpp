/*
 * Runs photo mode from opening to exit. Each LateUpdate refreshes the boxes over the birds,
 * collects the captured ones in inShot_ and prices them into sheet_. The shutter works from that
 * last sheet: it reports the birds, captures the viewfinder, plays the flash and shows the card,
 * each stage starting the next through a callback. The card's back action calls RestartNormalMode,
 * which frees the shutter and runs Show again, so a guided photo is followed by normal shooting.
 */
#include "game/photo/ui/PhotoDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "game/birds/DepthTextureCheck.h"
#include "game/birds/HomelandBird.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/ModelAliases.h"
#include "model/ElementConfig.h"
#include "game/birds/BirdOperations.h"
#include "game/photo/PhotoTargetBoxes.h"
#include "game/kit/AudioController.h"
#include "game/race/TurboCharacterManager.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/kit/Haptics.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/birds/ui/BirdCardSettlementDialog.h"
#include "game/birds/ui/BirdView.h"
#include "game/harvestbattle/ui/SelectGridBox.h"
#include "game/activities/ActivityOutputAnim.h"
#include "model/RoleBird.h"
#include "protocol/model/activity/ActivityType.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace {
// Null when there is no canvas or it does not implement ICoreGameCanvas, so callers test the
// result.
ICoreGameCanvas* Canvas() { return dynamic_cast<ICoreGameCanvas*>(HomelandContext::Canvas); }
SceneCameraManager* Cameras() { return SceneCameraManager::Instance(); }
PhotoCameraControl* Control() { return Cameras() ? Cameras()->GetPhotoControl() : nullptr; }
}  // namespace

// Returns at once when the template is already registered, so each way into photo mode can call it
// first.
void PhotoDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* dialog = root.AddComponent<PhotoDialog>();
        // The children have to exist before the two buttons are made, because the result of Find
        // is dereferenced without a test.
        for (const char* child : {"exitBtn", "photoBtn", "flashImage", "progressBar", "photoGuide", "photoRect"})
            engine::GameObject::Create(child, root.GetTransform());
        // The exit and the shutter are the mode's two buttons.
        ui::MakeButton(*root.GetTransform()->Find("exitBtn")->GetGameObject(), dialog, &PhotoDialog::ExitClick);
        ui::MakeButton(*root.GetTransform()->Find("photoBtn")->GetGameObject(), dialog, &PhotoDialog::OnShutterClick);
    });
}

// A null context is replaced by a default one, which means normal mode. The HUD slide and the
// camera switch made here are undone in ExitPhotoMode.
PhotoDialog* PhotoDialog::Open(std::shared_ptr<PhotoContext> context) {
    RegisterTemplate();
    if (!context) context = std::make_shared<PhotoContext>();
    auto* dialog = DialogUtil::ShowDialog<PhotoDialog>(context, DialogShowOption::kStack);
    if (ICoreGameCanvas* c = Canvas()) c->SlideUi(true);
    if (SceneCameraManager* m = Cameras()) m->SwitchToPhotoCamera();
    return dialog;
}

void PhotoDialog::Awake() {
    check_ = GetGameObject()->AddComponent<DepthTextureCheck>();
    frameSize = {1080, 2048};  // full screen first
}

void PhotoDialog::OnDestroy() {
    PhotoTargetBoxes::DestroyAll();  // the boxes' views are the dialog's children
    // The frame tween's callbacks hold this dialog and the guide pulse loops without end, so both
    // are stopped here.
    if (frameTween_) frameTween_->Kill();
    if (guidePulse_) guidePulse_->Kill();
}

// Converts the designed frame, given around the screen's centre, to pixels. The scale comes from
// the width alone, so the frame keeps its proportions. With frameLocalY at 0, a 540 x 1200 screen
// gives a scale of 0.5, x = -240 + 270 = 30, y = -320 + 600 = 280 and a size of 480 x 640.
engine::Rect PhotoDialog::ViewfinderPixels() const {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float s = w / kReferenceWidth;
    return {designed.x * s + w / 2, designed.y * s + h / 2 + frameLocalY, designed.width * s, designed.height * s};
}

// Runs on opening and again from RestartNormalMode, so each step here has to stand being repeated.
// The head points hidden here come back in Close.
void PhotoDialog::Show() {
    if (!dialogContext) dialogContext = std::make_shared<PhotoContext>();
    if (ICoreGameCanvas* c = Canvas()) c->ShowHeadPoints(false);
    const engine::Rect finder = ViewfinderPixels();
    // The boxes, the depth check and later the capture use the same rectangle, so what is judged
    // to be in shot matches the picture.
    PhotoTargetBoxes::SetViewfinder(finder);
    if (check_) {
        check_->frameRect = finder;
        check_->mainCamera = Cameras() ? Cameras()->WorldCamera() : nullptr;
    }
    if (dialogContext->isGuide) {
        EnterGuideMode();
    } else {
        handPlaying = false;
        exitBindings = 1;  // bound once however often the mode is shown
        if (PhotoCameraControl* control = Control()) control->isGuide = false;
        exitShown = true;
        if (PhotoCameraControl* control = Control())
            control->SetZoomChangedCallback([this] {
                if (SceneCameraManager* m = Cameras())
                    if (engine::VirtualCamera* cam = m->PhotoCamera()) SyncZoomSlider(cam->fieldOfView);
            });
    }
    // An earlier tween would write frameSize alongside the new one. The new tween starts from the
    // present size: from 1080 x 2048 on opening, and with no visible change once the frame has
    // reached 960 x 1280.
    if (frameTween_) frameTween_->Kill();
    frameTween_ = engine::tween::ToVector2([this] { return frameSize; }, [this](const engine::Vector2& v) { frameSize = v; },
                                           {designed.width, designed.height}, 0.5f);
    frameTween_->SetLink(this);
}

// Sets up the guided photo: the player turned to the birds, the exit button out of action and the
// hint shown until the shutter is pressed.
void PhotoDialog::EnterGuideMode() {
    FaceGuideBirds();
    if (PhotoCameraControl* control = Control()) control->isGuide = true;
    exitShown = false;
    guideShown = true;
    handPlaying = true;
    if (guidePulse_) guidePulse_->Kill();
    guidePulse_ = engine::tween::NewSequence();
    guidePulse_->AppendInterval(1.0f);
    // The one-second interval repeats until it is killed, by the shutter, by another entry into
    // guide mode or by OnDestroy.
    guidePulse_->SetLoops(-1, engine::tween::LoopType::Restart);
    guidePulse_->SetLink(this);
}

// Turns the player towards the middle of the guide's birds, measured on the ground plane with
// height left out. The angle is in degrees from the +z axis, positive towards +x. With the player
// at the origin and birds at x = 2 and x = 4, both at z = 3, the centre is (3, 3) and the angle
// 45; mirrored to x = -3 it is -45.
void PhotoDialog::FaceGuideBirds() {
    CharacterPlayer* player = EleEntity::Player();
    std::vector<engine::Vector3> points;
    for (Bird* b : dialogContext ? dialogContext->photoTargets : std::vector<Bird*>{})
        if (b && b->View) points.push_back(b->View->GetTransform()->Position());
    if (points.empty() || !player) {
        engine::Log::Warning("photo mode: a guided photo without birds; the camera keeps its angle");
        return;
    }
    float cx = 0, cz = 0;
    for (const auto& p : points) {
        cx += p.x;
        cz += p.z;
    }
    cx /= static_cast<float>(points.size());
    cz /= static_cast<float>(points.size());
    const engine::Vector3 at = player->GetTransform()->Position();
    const double dx = cx - at.x, dz = cz - at.z;
    const double len = std::sqrt(dx * dx + dz * dz);
    // With the centre on the player there is no direction to take and the division below would be
    // by zero, so the old angle stays.
    if (len < 1e-15) return;
    // Rounding can push the ratio slightly past 1, where acos gives NaN, hence the clamp. acos
    // returns 0 to 180 and loses the side, which the sign of dx restores on the next line.
    const double angle = std::acos(std::clamp(dz / len, -1.0, 1.0)) * 180.0 / 3.14159265358979;
    playerTargetAngle = static_cast<float>(dx >= 0 ? angle : -angle);
    if (PhotoCameraControl* control = Control())
        if (TurboCharacterManager* c = control->character.Get()) c->targetAngle = playerTargetAngle;
}

// Boxes are refreshed or created between BeginFrame and HideStale, and read back after that.
// Scoring comes last because it works on the list GetCapturedBoxes has just filled.
void PhotoDialog::LateUpdate() {
    if (!dialogContext) return;
    PhotoTargetBoxes::BeginFrame();
    TrackBirds();
    PhotoTargetBoxes::HideStale();
    PhotoTargetBoxes::GetCapturedBoxes(inShot_);
    BuildScoreSheet();
    for (size_t i = 0; i < sheet_.entries.size() && i < inShot_.size(); ++i)
        if (SelectGridBox* v = inShot_[i]->view.Get()) {
            const auto& e = sheet_.entries[i];
            // A bird without a configuration is shown under id 0.
            v->Show(e.Config ? e.Config->id : 0, e.coins);
        }
    // From now on a sheet exists, which TakePhoto requires before it accepts a shot.
    framed_ = true;
}

// Gives each bird to be tracked a box: the existing one is refreshed, and a new one is created
// when RefreshBox returns false. Homeland birds need a view that is in sight; the guide's birds,
// followed in guided mode only, just need a view.
void PhotoDialog::TrackBirds() {
    engine::Transform* parent = GetTransform();
    for (HomelandBird* bird : HomelandBird::LiveBirds()) {
        BirdView* v = bird->View.Get();
        if (!v || !v->InView) continue;
        if (!PhotoTargetBoxes::RefreshBox(PhotoTargetBoxes::FindBox(bird), parent)) PhotoTargetBoxes::CreateBox(bird, parent, false);
    }
    if (!dialogContext->isGuide) return;
    for (Bird* bird : dialogContext->photoTargets) {
        if (!bird || !bird->View) continue;
        if (!PhotoTargetBoxes::RefreshBox(PhotoTargetBoxes::FindBox(bird), parent)) PhotoTargetBoxes::CreateBox(bird, parent, true);
    }
}

// Rebuilds the sheet from inShot_ on each call, so nothing carries over from the frame before.
// Boxes whose bird is gone are left out.
void PhotoDialog::BuildScoreSheet() {
    sheet_.entries.clear();
    sheet_.totalCoins = 0;
    const bool guided = dialogContext && dialogContext->isGuide;
    for (TargetBox* box : inShot_) {
        Bird* b = box->Target();
        if (!b) continue;
        BirdPhotoEntry e;
        e.ElementId = b->Data.ElementId;
        e.Config = b->Data.Config;
        e.IsRare = b->Data.IsRare;
        // A guided photo uses a fixed coefficient, so how well the player frames the bird does not
        // change it; otherwise it is the box's coverage.
        e.coefficient = guided ? 0.15f : PhotoTargetBoxes::GetCoverage(*box);
        sheet_.entries.push_back(std::move(e));
    }
    BirdPhotoScoring::Score(sheet_);
}

void PhotoDialog::OnShutterClick() {
    if (awaitingCard_) return;  // the last shot's card is still open: the same birds are not reported again
    AudioController::Instance().PlaySound("Camera_Shutter", 1);
    Haptics::Vibrate(10, Haptics::Style::Soft);
    // The first press ends the hint; the pulse would otherwise go on looping.
    if (guidePulse_) guidePulse_->Kill();
    guidePulse_.reset();
    guideShown = false;
    TakePhoto();
}

// Takes the birds and prices from the last LateUpdate, which are the ones the player saw when
// pressing. It locks the shutter through awaitingCard_, and RestartNormalMode unlocks it.
void PhotoDialog::TakePhoto() {
    if (!framed_) return;
    awaitingCard_ = true;
    ++shots;
    photographed_.clear();
    photographedGuides_.clear();
    for (TargetBox* box : inShot_) {
        if (box->guide)
            photographedGuides_.push_back(box->guide);
        else
            photographed_.push_back(box->elementId);
    }
    // inShot_ holds plain pointers to the boxes, so it is emptied before they are destroyed.
    inShot_.clear();
    PhotoTargetBoxes::DestroyAll();
    card_ = std::make_shared<BirdCardSettlementContext>();
    card_->nothingInShot = sheet_.entries.empty();
    // The card gets its own copy, because LateUpdate goes on rebuilding sheet_ while the card is
    // open.
    card_->sheet = sheet_;
    card_->back = [this] { RestartNormalMode(); };
    // An empty shot reports nothing but is still captured and gets its card.
    if (!sheet_.entries.empty()) {
        // A guided photo names the birds by their configuration; an ordinary one settles per
        // element group with the event extras.
        std::vector<BirdOperations::PhotoEntry> report;
        for (const auto& e : sheet_.entries) {
            // The report carries the configuration's id, so an entry without a configuration
            // cannot be reported.
            if (!e.Config) continue;
            std::shared_ptr<homeland_model::ElementInfoProfile> profile;
            // The group falls back to 0 when the element has no profile or the profile has no
            // basic part.
            const int32_t group = ElementDataExtensions::TryGetProfile(e.ElementId, profile) && profile && profile->basic
                                      ? profile->basic->groupId
                                      : 0;
            report.push_back({e.ElementId, group, e.Config->id, e.coefficient});
        }
        if (dialogContext && dialogContext->isGuide)
            BirdOperations::SettlePhotoPlain(report);
        else
            BirdOperations::SettlePhotoByGroup(report);
    }
    // Capture and flash finish later, when the dialog may be gone, so the callbacks hold a Ref and
    // test it instead of using this.
    const engine::Ref<PhotoDialog> self(this);
    CaptureFrame(ViewfinderPixels(), [self](std::shared_ptr<engine::Texture2D> picture) {
        PhotoDialog* d = self.Get();
        if (!d || !d->card_) return;
        d->card_->photo = picture;
        d->lastPicture = picture;
        d->PlayFlash([self] {
            if (PhotoDialog* dd = self.Get()) dd->ShowCard();
        });
        // LateUpdate may have created boxes again while the capture was waiting, so they are
        // cleared once more.
        PhotoTargetBoxes::DestroyAll();
    });
}

// Turns the UI camera off and puts the reading off with a zero-delay call, so the interface it
// draws can be absent from the picture. The camera is held by Ref, as it may be gone by the time
// the call runs.
void PhotoDialog::CaptureFrame(engine::Rect rect, std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
    engine::Camera* ui = Cameras() ? Cameras()->uiCamera.Get() : nullptr;
    if (ui) ui->SetEnabled(false);
    const engine::Ref<engine::Camera> uiRef(ui);
    auto wait = engine::tween::DelayedCall(0, [rect, done = std::move(done), uiRef] {
        auto screen = engine::ScreenCapture::ReadScreen();
        // The frame can reach past the edges on a screen with other proportions, so it is cut to
        // the screen before the block is copied.
        const engine::Rect r = engine::ScreenCapture::ClampToScreen(rect, screen->width(), screen->height());
        auto picture = engine::ScreenCapture::CopyBlock(*screen, static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                                                        static_cast<int32_t>(r.width), static_cast<int32_t>(r.height));
        // The block has been copied out by now, so the full-screen texture can go.
        screen->Destroy();
        if (engine::Camera* c = uiRef.Get()) c->SetEnabled(true);
        if (done) done(picture);
    });
    wait->SetLink(this);
}

// Raises the flash from 0 to 1 in a tenth of a second, hides it and then calls the continuation.
// The link ties the tween, whose callbacks use this, to the dialog's life.
void PhotoDialog::PlayFlash(std::function<void()> then) {
    flashAlpha = 0;
    flashShown = true;
    auto t = engine::tween::ToFloat([this] { return flashAlpha; }, [this](const float& a) { flashAlpha = a; }, 1.0f, 0.1f);
    t->SetEase(engine::tween::Ease::Linear);
    t->OnComplete([this, then = std::move(then)] {
        flashShown = false;
        if (then) then();
    });
    t->SetLink(this);
}

// Opens the card first, then tells the birds they were photographed. In guided mode it also
// reports the guide as finished.
void PhotoDialog::ShowCard() {
    BirdCardSettlementDialog::RegisterTemplate();
    DialogUtil::ShowDialog<BirdCardSettlementDialog>(card_, DialogShowOption::kStack);
    for (int32_t id : photographed_)
        if (HomelandBird* b = HomelandBird::FindLive(id)) b->OnPhotographed();  // birds gone meanwhile are skipped
    for (Bird* b : photographedGuides_) b->OnPhotographed();
    photographedGuides_.clear();
    if (dialogContext && dialogContext->isGuide) {
        // Guided Show does not set this count. The button still does nothing until the normal
        // mode's Show sets exitShown.
        exitBindings = 1;
        if (auto done = std::move(dialogContext->onGuideFinished)) done();  // once
    }
}

// The card's back action. The guide flag has to be cleared before Show, which chooses its branch
// by it.
void PhotoDialog::RestartNormalMode() {
    awaitingCard_ = false;
    card_.reset();
    if (dialogContext) {
        dialogContext->isGuide = false;
        dialogContext->photoTargets.clear();
    }
    Show();
}

void PhotoDialog::ExitClick() {
    if (exitBindings > 0 && exitShown) ExitPhotoMode();
}

// The flag lets the body run once, so a second tap during closing does nothing. Closing restores
// the head points, then the HUD and the player camera return.
void PhotoDialog::ExitPhotoMode() {
    if (exiting_) return;
    exiting_ = true;
    Close();
    if (ICoreGameCanvas* c = Canvas()) c->SlideUi(false);
    if (SceneCameraManager* m = Cameras()) m->SwitchToPlayerCamera();
    PhotoTargetBoxes::DestroyAll();
    ActivityOutputAnim* anim = nullptr;
    if (ActivityOutputAnimUtil::TryGetAnim(Core::Model::Activity::ActivityType::FeatherShot, anim) && anim) anim->ExecuteAll();
}

// The head points are restored here and not in ExitPhotoMode, so closing the dialog by another
// route through Close brings them back as well.
void PhotoDialog::Close() {
    Dialog<PhotoContext>::Close();
    if (ICoreGameCanvas* c = Canvas()) c->ShowHeadPoints(true);
}

// Maps the slider to the field of view: 0 gives 90 degrees, 0.5 gives 75 and 1 gives 60. In guided
// mode the slider snaps back to 0 and the camera is left as it is.
void PhotoDialog::UpdateCameraFov(float value) {
    if (dialogContext && dialogContext->isGuide) {
        slider = 0;
        return;
    }
    slider = std::clamp(value, 0.0f, 1.0f);
    if (SceneCameraManager* m = Cameras())
        if (engine::VirtualCamera* cam = m->PhotoCamera()) cam->fieldOfView = 90 - 30 * slider;
}

// The inverse of UpdateCameraFov: 75 degrees gives 0.5, and 45 would give 1.5 and is held at 1.
void PhotoDialog::SyncZoomSlider(float fieldOfView) { slider = std::clamp((90 - fieldOfView) / 30, 0.0f, 1.0f); }
