#pragma once
// The activity's task list: rows of TaskRow drawn by TaskInfoItem views.
#include <vector>

#include "game/activities/ui/TaskInfoItem.h"
#include "game/activities/TaskRow.h"
#include "ui/lists/OSAListBase.h"

struct TaskListArgs {};

class TaskInfoItemAdapterView : public OSAListBase<TaskRow, OSAListViewHolder<TaskInfoItem>> {
public:
    using Holder = OSAListViewHolder<TaskInfoItem>;
    static constexpr float kScrollSeconds = 0.5f;
    TaskListArgs Args;

    // Makes the item store (before the first rows).
    void InitData();
    void AddItems(const std::vector<TaskRow>& rows);
    // Removes every row; nothing when empty.
    void Clear();
    void Release();
    void PublishLoading(bool loading);
    const TaskRow* GetItem(int index) const;
    int GetCount() const { return Data ? Data->Count() : 0; }
    // Scrolls in 0.5 s to the row; an index outside the rows means the last one.
    void ScrollTo(int index);
    // The row view bound to a row, when it is on screen.
    TaskInfoItem* VisibleRow(int index) const;

    void SetViewsHolderData(Holder* holder, const TaskRow& row) override;
    void Start() override {
        if (!Data) OSAListBase::Start();
    }

private:
    engine::tween::TweenPtr scroll_;
};
