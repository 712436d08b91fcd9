#pragma once
// The phone's tasks app: the rows of the running task activity (template type 1) and, each
// frame, how long the activity still runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/activities/TaskRow.h"
#include "game/phone/PhoneDialog.h"

namespace engine::ui {
class Text;
}
class TaskInfoItemAdapterView;

class ActiveTaskContext : public DialogContext {};

class ActiveTaskDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/ActiveTaskDialog";
    static constexpr int32_t kTemplateType = 1;

    engine::Ref<engine::GameObject> ActiveTaskOSA;
    engine::Ref<engine::ui::Text> refreshTime;
    engine::Ref<TaskInfoItemAdapterView> taskListView;
    int64_t endTime = 0;

    // The rows of the activity in its task order; one all-claimed row when every task (or no
    // task) is claimed; none when there is no such activity or configuration.
    static std::vector<TaskRow> BuildRows();
    void RefreshTasks();
    // The time text of `remaining` seconds, clamped to 0..2^31-1.
    static std::string RefreshText(int64_t remaining);

    void Update() override;
    static void RegisterTemplate();

protected:
    void Show() override;

private:
    int64_t shownMinute_ = -1;
};
