#pragma once
// The battle log: one row per battle (newest first) with the opponent, attack or defence, the
// score change, the opponent's stage, the battle's age and the result; the empty marker shows
// for an empty log. Opening it marks the log seen (the hub's report dot clears); while open, a
// log sync or change marks it seen again and redraws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/components/RecyclingList.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class ScrollRect;
struct Sprite;
}  // namespace engine::ui

// A row as what it shows (the list clones it from the dialog's row template).
class ReportOneItem : public engine::Clonable<ReportOneItem, RecyclingListItem<response::BattleLogInfo>> {
public:
    std::vector<std::shared_ptr<engine::ui::Sprite>> typeSprite;     // 0: attack, 1: defence
    std::vector<std::shared_ptr<engine::ui::Sprite>> victorySprite;  // 0: victory, 1: defeat
    std::vector<engine::Color> victoryColors;                        // 0: victory, 1: defeat

    std::string playerName;  // markup escaped
    std::string headUrl;
    std::shared_ptr<engine::ui::Sprite> isAttackIcon;
    ArenaStageItem stageItem;
    std::string timeText;
    std::string victoryText;
    engine::Color victoryColor;
    std::shared_ptr<engine::ui::Sprite> victoryBg;
    std::string scoreChange;

    void SetData(const response::BattleLogInfo& log);
    void Initialize(const response::BattleLogInfo&) override {}
    void Bind(const response::BattleLogInfo& log) override { SetData(log); }
    void Release() override {}
};

class ArenaBattleReportDialog : public Dialog<DialogContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ArenaBattleReportDialog";

    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<ReportOneItem> ItemTemplate;
    engine::Ref<engine::GameObject> noMember;

    ArenaBattleReportDialog();
    ~ArenaBattleReportDialog() override;
    // The dialog's object tree: a scroll view, an inactive row template and the empty marker.
    static void Build(engine::GameObject& root);

    void Close() override;
    void OnDestroy() override;
    void BackBtnClick() { Close(); }
    void OnLogChanged();
    void Refresh();
    RecyclingList<response::BattleLogInfo>* List() const { return list_.get(); }
    // The rows in view.
    std::vector<ReportOneItem*> Rows() const;

protected:
    void Show() override;

private:
    void Unsubscribe();
    std::unique_ptr<RecyclingList<response::BattleLogInfo>> list_;
    uint64_t syncSub_ = 0, changeSub_ = 0;
};
