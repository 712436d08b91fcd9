#pragma once
// The clan hall: a scene with the hall and the clan order board (a press on a building followed
// by a release anywhere is a tap; touches are ignored while a dialog opened from the hall is up;
// the board's "Open" state follows the clan order red dot), the hall dialog over it (closed when
// the player loses the clan), and the home screen's clan entry pulse for clan order output.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/kit/ui/UiModuleEntity.h"
#include "social/group/LocalGroup.h"
#include "game/social/ui/ClanViewData.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
namespace tween {
class Sequence;
class Tween;
}
namespace ui {
class Text;
}
class Animator;
}  // namespace engine

class CameraEntity;
class ClanAvatarFrame;
class RedDotNode;
class ResourceUIUpdater;

class ClanHallScene : public WrappedEngineBehaviour {
public:
    static constexpr float kPressScale = 0.9f;
    static constexpr float kPressSeconds = 0.1f;

    engine::Ref<CameraEntity> mainCamera;  // the scene's camera; the interface camera is stacked on it
    engine::Ref<engine::GameObject> clanHallObj;
    engine::Ref<engine::GameObject> clanOrderObj;
    // Its "Open" state plays while something waits to be claimed on the board.
    engine::Ref<engine::Animator> clanOrderAnimator;
    std::function<void()> OnHallClick;
    std::function<void()> OnOrderClick;
    bool inputBlocked = false;

    void Start() override;
    // Each frame unless blocked: a press of the primary pointer casts a ray from the scene camera.
    void Update() override;
    // Shows or hides the scene, switching the game camera the other way.
    void SetShown(bool shown);
    // Stacks the interface camera on the scene camera (once).
    void AttachUiCamera();
    // The primary pointer went down over `hit` (what the ray from the scene camera hit, or null).
    void OnPointerDown(engine::GameObject* hit);
    void OnPointerUp();
    void SetOrderOpen(bool open);
    // The hall's scene under `root`: its camera looking at the hall and the order board, each a
    // tap target, the board with its animator.
    static ClanHallScene* Build(engine::GameObject& root);
    bool OrderOpen() const;
    engine::GameObject* Pressed() const { return pressed_.Get(); }

private:
    // Kills the building's running scale and scales it to `scale`.
    void ScaleTo(engine::GameObject* building, float scale);
    engine::Ref<engine::GameObject> pressed_;
    std::shared_ptr<engine::tween::Tween> hallScale_, orderScale_;
};

class ClanHallDialog : public Dialog<ClanHallContext> {
public:
    using Dialog<ClanHallContext>::Open;
    static constexpr const char* kTemplate = "Dialog/ClanHallDialog";
    static constexpr const char* kSceneTemplate = "Scene/ClanHall";
    engine::Ref<engine::ui::Text> clanIDText;
    engine::Ref<engine::ui::Text> clanNameText;
    engine::Ref<ClanAvatarFrame> clanIcon;
    // Badges of the hall's and the clan order's red dots.
    engine::Ref<engine::GameObject> hallRedDot;
    engine::Ref<engine::GameObject> orderRedDot;
    engine::Ref<ClanHallScene> scene;
    // The hall scene's template, made when the dialog shows without a scene.
    std::string mainScenePath;
    // Opens a dialog stacked over the hall with that close action; DialogUtil by name unless
    // replaced.
    std::function<void(const std::string& dialog, std::function<void()> onClosed)> openDialog;

    // The dialog's tree under `root` (the clan's face, id and name, the two red dots, a close
    // button; the scene made from kSceneTemplate); RegisterTemplate registers both templates
    // unless they are.
    static ClanHallDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    ~ClanHallDialog() override;
    void OnClanHallClick();
    void OnClanOrderClick();
    void OnOrderDotChanged(int32_t count);
    void OnGroupInfoChanged(const std::optional<Com::Vantor::SocialSdk::LocalGroup>& group);
    void OnJoinedGroupDeleted(const std::optional<Com::Vantor::SocialSdk::LocalGroup>& group);
    void Close() override;
    const Com::Vantor::SocialSdk::LocalGroup& Clan() const { return clan_; }

protected:
    void Show() override;

private:
    void ShowClanInfo();
    void CreateScene();
    void Open(const std::string& dialog);
    void Teardown();
    Com::Vantor::SocialSdk::LocalGroup clan_;
    engine::Ref<engine::GameObject> madeScene_;
    bool subscribed_ = false;
    bool dotsBound_ = false;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> infoChanged_, deleted_;
};

// The home screen's clan entry: pulses (1.1 over 0.3 s, back over 0.2 s) with "UI_Icon_Start"
// on clan order output; while enabled, its dot follows the clan's red-dot path, the clan ranking's
// reward dot follows the clan order's `canClaimPid` and `currencyUpdater` counts the clan tokens.
class RedDotInstance;
struct DynamicOutputChange;
class ClanEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    static constexpr int32_t kSocialOrder = 11;
    static constexpr int32_t kClanToken = 704;
    static constexpr const char* kOutputEffect = "UI_Icon_Start";
    engine::Ref<RedDotInstance> redDot;
    ResourceUIUpdater* currencyUpdater = nullptr;
    ClanEntry() { moduleType = ModuleType::Guild; }
    void OnModuleEnabled() override;
    void OnModuleDisabled() override;
    void OnDynamicOutput(int32_t activityType);
    // 1 on the clan ranking's reward dot while a period waits (`value` above 0), else 0.
    static void UpdateRankRewardDot(int32_t value);
    bool Pulsing() const;
    ~ClanEntry() override;

private:
    void OnOutput(const DynamicOutputChange& change);
    std::shared_ptr<engine::tween::Sequence> pulseSequence_;
    bool registered_ = false;
    bool listening_ = false;
    engine::Delegate<void(int32_t)> onCanClaim_;
};
