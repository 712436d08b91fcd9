#pragma once
// The main screen's button of one activity (its pictures, a state label or count-down, the
// appear on its first showing, a punch when its score grows; a tap opens the join or the rank
// dialog) and the dialog that joins a room activity.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ui/ActivityViewData.h"
#include "model/Activity.h"
#include "protocol/model/activity/ActivityType.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
struct DynamicOutputChange;

struct ActivityEntranceViewInfo {
    std::shared_ptr<engine::ui::Sprite> Bg, StateBg, Icon;
};

class ActivityEntranceUpdater;

class ActivityEntranceView : public engine::Behaviour {
public:
    using ActivityType = Core::Model::Activity::ActivityType;
    static constexpr float kAppearUp = 0.3f, kAppearDown = 0.2f, kAppearScale = 1.1f;
    static constexpr const char* kScoreEffect = "UI_Icon_Start";

    engine::Dictionary<ActivityType, ActivityEntranceViewInfo> infoDict;
    engine::Ref<engine::ui::Image> bgImage, stateBgImage, iconImage;
    engine::Ref<engine::ui::Text> activityStateText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Transform> effectPos;  // where the score effect plays
    ActivityEntranceUpdater* resourceCounter = nullptr;  // the activity's scoring resource
    ActivityType activityType = ActivityType::None;
    std::shared_ptr<Core::Model::Activity::LocalActivityData> activityData;
    float refreshTimer = 1;

    void Init(ActivityType type, std::shared_ptr<Core::Model::Activity::LocalActivityData> record);
    void OnClick();
    void RefreshState();
    // The score of the view's own activity grew: a punch and the score effect at `effectPos`.
    void OnScoreGained(const DynamicOutputChange& e);
    bool Initialized() const { return initialized_; }
    int32_t Appears() const { return appears_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static ActivityEntranceView* Build(engine::Transform* parent);

private:
    engine::tween::SequencePtr appearSequence_, punchSequence_;
    bool initialized_ = false;
    bool clickBound_ = false;
    bool subscribed_ = false;
    int32_t appears_ = 0;
};

class ActivityJoinDialog : public Dialog<ActivityJoinContext> {
public:
    engine::Ref<engine::ui::Button> closeBtn, joinBtn;
    engine::Ref<engine::ui::Text> countDown;
    float refreshTimer = 1;

    // Sends the join, opens the activity's rank dialog at once and closes.
    void OnJoin();
    void RefreshCountDown();
    void Update() override;
    // "Dialog/<name>" for each configured join dialog name.
    static void RegisterTemplate(const std::string& name);

protected:
    void Show() override;
};
