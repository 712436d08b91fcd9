#pragma once
// The rank dialog of a room activity: the room's ranking with the player's own row, the time
// left, and after the period either the claim of the waiting rank reward or a continue button.
// Each room activity has its own dialog class (its own authored template).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ui/CommonActivityViewMgr.h"
#include "protocol/model/activity/ActivityType.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Text;
class RectTransform;
class UIShiny;
}  // namespace engine::ui
namespace ws_proto {
class GeneralMsgData;
}
class ActivityRankInfoItemAdapterView;
struct RankLoadingChanged;
struct RankNetworkChange;

class ActivityRankDialog : public Dialog<ActivityRankContext> {
public:
    engine::Ref<ActivityRankInfoItemAdapterView> rankList;
    engine::Ref<engine::GameObject> ActivityRankOSA;
    engine::Ref<engine::ui::RectTransform> rankListRect;
    engine::Ref<engine::ui::Text> countDown;
    engine::Ref<engine::ui::Button> quitBtn, guideBtn, claimBtn, continueBtn;
    engine::Ref<engine::ui::Text> titleText;
    // The claim and continue buttons' shines (found on the buttons when not set).
    engine::Ref<engine::ui::UIShiny> continueShine, claimShine;
    engine::tween::SequencePtr continueShineSequence, claimShineSequence;
    std::string titleKey;
    Core::Model::Activity::ActivityType ActivityType = Core::Model::Activity::ActivityType::None;
    float refreshTimer = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Close() override;

    // The buttons and the list's size from the record (or as after the period without network).
    void SetButtons(bool noNetwork = false);
    void OnClaim();
    void OnGuide();
    void OnRankResp(const ws_proto::GeneralMsgData& message);
    void RefreshCountDown();

    // Builds a rank dialog's tree (the per-activity templates share it).
    template <class T>
    static void Build(engine::GameObject& root) {
        BuildInto(root, root.AddComponent<T>());
    }
    static void BuildInto(engine::GameObject& root, ActivityRankDialog* dialog);
    static void RegisterTemplates();

protected:
    void Show() override;

private:
    void OnLoading(const RankLoadingChanged& e);
    void OnNetwork(const RankNetworkChange& e);
    void StartShine(engine::tween::SequencePtr& sequence, const engine::Ref<engine::ui::UIShiny>& shine);
    uint64_t rankSub_ = 0, changeSub_ = 0;
    bool busSubscribed_ = false;
};

class LadybugBlitzActivityRankDialog : public ActivityRankDialog {};
class WarehouseFindActivityRankDialog : public ActivityRankDialog {};
class BellRoundupActivityRankDialog : public ActivityRankDialog {};
class LuckyDuckActivityRankDialog : public ActivityRankDialog {};
class FeatherShotActivityRankDialog : public ActivityRankDialog {};
