#pragma once
// Photo mode: a viewfinder over the world; every visible bird gets a box with its name and price;
// the shutter scores the birds in shot, reports them ("gameplay.bird.settle"), captures the
// viewfinder's block of the screen, flashes and shows the photo card. A second shutter before the
// card's back action is ignored; the exit button leaves once per tap. A guided photo faces the
// guide's birds, prices each at 4 stars and keeps the zoom at 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "game/birds/BirdPhotoScoring.h"
#include "ui/dialogs/Dialog.h"

class Bird;
class DepthTextureCheck;
struct TargetBox;
namespace engine {
class Texture2D;
namespace tween {
class Tween;
class Sequence;
}  // namespace tween
}  // namespace engine

class PhotoContext : public DialogContext {
public:
    bool isGuide = false;
    std::vector<Bird*> photoTargets;  // read in guided mode only
    std::function<void()> onGuideFinished;
};

class PhotoDialog : public Dialog<PhotoContext> {
public:
    static constexpr const char* kTemplate = "Dialog/PhotoDialog";
    static constexpr float kReferenceWidth = 1080;
    static void RegisterTemplate();
    // The HUD's camera button: the dialog stacked, the HUD away, the photo camera on.
    static PhotoDialog* Open(std::shared_ptr<PhotoContext> context = nullptr);

    // The viewfinder as designed (canvas units round the pivot) and its size now.
    engine::Rect designed{-480, -640, 960, 1280};
    engine::Vector2 frameSize{1080, 2048};
    float frameLocalY = 0;
    float slider = 0;
    float flashAlpha = 0;
    bool flashShown = false, exitShown = true, guideShown = false, handPlaying = false;
    float playerTargetAngle = 0;
    int exitBindings = 0;  // the exit button's handlers (kept at one)

    void OnShutterClick();
    void ExitPhotoMode();
    void ExitClick();  // the exit button's tap
    void UpdateCameraFov(float value);
    void SyncZoomSlider(float fieldOfView);
    void FaceGuideBirds();
    void RestartNormalMode();
    void Close() override;

    // The last frame's sheet and the shots taken.
    const BirdPhotoSettlement& Sheet() const { return sheet_; }
    int shots = 0;
    std::shared_ptr<engine::Texture2D> lastPicture;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void EnterGuideMode();
    void TrackBirds();
    void BuildScoreSheet();
    void TakePhoto();
    void CaptureFrame(engine::Rect rect, std::function<void(std::shared_ptr<engine::Texture2D>)> done);
    void PlayFlash(std::function<void()> then);
    void ShowCard();
    engine::Rect ViewfinderPixels() const;
    DepthTextureCheck* check_ = nullptr;
    std::vector<TargetBox*> inShot_;
    bool framed_ = false;
    bool awaitingCard_ = false;  // a shot's card has not run its back action yet
    bool exiting_ = false;
    BirdPhotoSettlement sheet_;
    std::shared_ptr<engine::tween::Tween> frameTween_;
    std::shared_ptr<engine::tween::Sequence> guidePulse_;
    std::shared_ptr<class BirdCardSettlementContext> card_;
    std::vector<int32_t> photographed_;  // element ids of the homeland birds in the last shot
    std::vector<Bird*> photographedGuides_;
};
