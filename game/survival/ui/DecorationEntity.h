#pragma once
// A decoration of a survival land: a construction site (DecorationUpgrade) while it is unbuilt or
// upgrading, else the model of its skin. Skins are previewed on the view alone; applying one
// sends UnlockSkin first for a skin not owned, then UpdateSkin; the server's answers re-read the
// record's skin, and closing the choice without applying restores it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/app/ConditionService.h"
#include "game/homeland/EleEntity.h"

class DecorationTopInfo;
class DecorationUpgrade;
namespace engine::tween {
class Sequence;
}
namespace ws_proto {
class GeneralMsgData;
}

class DecorationEntity : public EleEntity, public ITriggerListener, public IOperateRespHandler {
public:
    static constexpr const char* kSmoke = "VFX_Smoke_Jump";
    static constexpr const char* kChangeTipTemplate = "Bubble/DecorationChangeTopInfo";
    static constexpr float kChangeTipSeconds = 2.0f;
    // The built model's parts pop in one after another.
    static constexpr float kPopSeconds = 0.35f, kPopStep = 0.2f;
    static constexpr const char* kBatchAnswerEvent = "element.operate.batch.v2";

    engine::GameObject* UIRoot = nullptr;  // parent of the change tip

    engine::GameObject* virCamera = nullptr;
    std::string ruinPre;  // template of the construction site
    engine::Vector3 colliderSize{1, 1, 1};
    engine::Vector3 ruinOffset{};
    DecorationUpgrade* upgradeView = nullptr;
    int32_t skinId = 0;
    int32_t shownSkinId = 0;
    engine::GameObject* model = nullptr;
    engine::Ref<DecorationTopInfo> changeTip;  // made on first use

    void ChooseSkin(int32_t id);
    // Nothing while the decoration module is closed.
    void RefreshLevel();
    void ShowModel();
    void PreviewSkin(int32_t id);
    void ApplySkin(int32_t id, bool unlock);
    void CloseSelect();
    // The camera on the decoration and the skin choice over the world; a first choice follows
    // the building of the decoration.
    void OpenSelect(bool afterUpgrade);
    // The record's skin (0 without a record).
    int32_t RecordSkin() const;
    // The shown model's points: its interact points for the decoration's interactable, a copy of
    // its playable points for its ride (nothing without a model).
    void BindPoints();
    // Every character using the decoration ends its action.
    void StopInteractors();

    // The player arriving at a built decoration sees the change tip for 2 s; tapping it opens
    // the skin choice. None while the player is inside an environment interaction.
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void ShowChangeTip();
    void HideChangeTip();
    void OnChangeTipClicked();
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    // The look waits for the decoration module: refreshed now when it is open, else when its
    // unlock conditions hold.
    void SetupModule();
    void OnLevelChanged(int32_t level);
    void SendSkinOperate(int32_t id, int32_t behavior);
    void SmokeJump();
    void StopHideTween();
    // The server's answer to a batch: a refused skin operation puts the stored skin back on view.
    void OnBatchAnswer(const ws_proto::GeneralMsgData& message);
    std::shared_ptr<engine::tween::Sequence> hideTween_;
    ConditionService::WatcherList unlockWatchers_;
    uint64_t answerSubscription_ = 0;
    int32_t skinAnswersPending_ = 0;
};
