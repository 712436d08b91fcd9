#pragma once
// The phone's home screen: the player's name, level, head and gender, the prosperity stage, the
// game's version and one icon per app the phone service holds, in the configuration's order.
// Icons are keyed by app type and never removed while the dialog lives.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/phone/PhoneDialog.h"

namespace engine::ui {
class Text;
}

class AppItem;
class PhoneGuide;
namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts {
class PlayerLevelState;
}
class PlayerHeadItem;
class PlayerGenderMark;
class StageDisplayItem;
struct PhoneUiGuideEvt;

class PhoneMainDialogContext : public DialogContext {};

class PhoneMainDialog : public PhoneDialog {
public:
    engine::Ref<engine::Transform> content;
    engine::Template appItemPrefab;  // its root carries an AppItem
    engine::Ref<PhoneGuide> phoneGuide;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> lvText;
    engine::Ref<CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState> playerLevelState;
    engine::Ref<PlayerHeadItem> head;
    engine::Ref<PlayerGenderMark> genderMark;
    engine::Ref<engine::ui::Text> versionText;
    engine::Ref<engine::GameObject> stageRoot;
    engine::Ref<StageDisplayItem> stageItem;
    engine::Ref<engine::ui::Text> stageScore;
    std::map<int, engine::Ref<engine::GameObject>> appItemObjects;
    std::vector<engine::Ref<AppItem>> appItems;
    std::shared_ptr<PhoneMainDialogContext> dialogContext;

    void ShowWithContext(std::shared_ptr<DialogContext> context) override;
    void Show() override;
    void RestoreFocus() override;
    // Leaves the phone's stack, runs the context's close action, releases the level display.
    void Close() override;
    // The home button on the home screen puts the phone away.
    void OnAppBackButton() override;

    void OnStageButtonClick();
    void OnSelectPlayerHead();
    void OnChangeName();
    void RefreshStage();
    void RefreshPlayerInfo();

    void OnEnable() override;
    void OnDisable() override;
    void OnGuideShown(const PhoneUiGuideEvt& evt);
    void OnGuideEnded(const PhoneUiGuideEvt& evt);

private:
    void OnProfileChanged(std::string profile);
    void OnGenderChanged(int gender);
    bool bound_ = false;
};
