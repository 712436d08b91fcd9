#pragma once
// The capture draw's interface logic: a draw button checks the costs and sends the draw once;
// the server's pushed result is revealed one animal at a time (a `DrawCardResultDialog` each),
// then summarised (a `RewardListDialog`). An empty result,
// or none within resultTimeoutSeconds, stops the machine and returns to ready ("label_bad_network"
// when nothing came); a late result is still revealed once and nothing is re-requested. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "foundation/eventbus/EventBus.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace Core::Model::DrawCard {
struct DrawCardInfo;
}
struct ItemChangeEvent;
class DrawCardResultDialog;
class RewardListDialog;
class CaptureBtn;
class CaptureGachaPreview;
class CaptureGacha3DContent;

class CaptureGachaPanel : public engine::Behaviour {
public:
    enum class State { Ready, Drawing, Revealing, Summary };
    using DrawPtr = std::shared_ptr<::Core::Model::DrawCard::DrawCardInfo>;
    static constexpr const char* kResultRoute = "game.claw.random.rare.animal.reward";
    static constexpr const char* kItemSource = "random.claw.rare.animal";

    engine::Ref<CaptureGachaPreview> capturePreview;
    engine::Ref<engine::GameObject> resGroup;
    engine::Ref<CaptureBtn> captureSingle, captureMulti;
    engine::Ref<engine::GameObject> captureBtnContent;
    std::vector<std::string> wrappingList;  // the capsule templates, kept with the layout
    engine::Ref<engine::GameObject> backBtn;
    float resultTimeoutSeconds = 10.0f;
    // The machine's scene: Open instantiates it as content3D, which enters, works on a draw, drops
    // the result's capsules before the result dialogs, and shows again once the last one closes.
    engine::Template capture3DPre;
    engine::Ref<CaptureGacha3DContent> content3D;
    // Hooks standing in for the 3D content where there is none: work started, stopped without a
    // result.
    std::function<void()> onStartWork;
    std::function<void()> onStopWithoutResult;

    // The buttons of the rare draws and the prize strip; the interface shows once the machine
    // has entered (at once without one).
    void Open();
    void OnMachineEntered();
    // The first rare draw on the single button, a second on the multi button.
    void RefreshButtons();
    // The resource bar, the strip, the back button and the buttons' row.
    void SetUiVisible(bool visible);
    // The 3D content is gone (the dialog closes).
    void CloseContent();
    // The machine's entrance (it calls OnMachineEntered once it stands) and its removal.
    std::function<void()> onEnter, onCloseContent;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Sends the draw unless a cost is short (fail sound and the shortage offer) or one waits.
    bool OnCaptureClick(const DrawPtr& draw);
    void OnDrawResult(const ws_proto::GeneralMsgData& message);
    // The sender gave up on the request.
    void OnRequestFailed();

    State GetState() const { return state_; }
    // The animal of the result dialog shown, or null.
    const response::AnimalInfo* CurrentReveal() const { return reveal_.empty() ? nullptr : &reveal_.front(); }
    // Closes the result dialog shown; the next animal follows, or the summary after the last.
    void CloseReveal();
    // Ends the walk after the current dialog closes.
    void SkipReveals();
    void CloseSummary();
    const std::vector<response::AnimalInfo>& Summary() const { return summary_; }
    int32_t SummaryRarity() const;

private:
    void OnItemChanged(const ItemChangeEvent& e);
    void StopWithoutResult(bool badNetwork);
    // The machine's capsules are down: the 3D content and the panel give way to the result dialogs.
    void OnMachineShown();
    // The last result dialog closed: the machine and the panel are back.
    void ShowContent();
    void ShowReveal();
    void NextReveal();
    void ShowSummary();

    engine::Ref<DrawCardResultDialog> revealDialog_;
    engine::Ref<RewardListDialog> summaryDialog_;

    State state_ = State::Ready;
    float waited_ = 0.0f;
    bool lateResultExpected_ = false;
    bool skipped_ = false;
    std::vector<response::AnimalInfo> reveal_, summary_;
    uint64_t routeSubscription_ = 0;
    bool subscribed_ = false;
    EventHandler<ItemChangeEvent> onItemChanged_;
    EventBus* bus_ = nullptr;
};
