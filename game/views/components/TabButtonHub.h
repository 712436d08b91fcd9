#pragma once
// A bar of tab buttons over their contents: one selected at a time, its content alone shown.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TabButtonHub : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> tabButtons;
    std::vector<engine::Ref<engine::GameObject>> tabContents;

    // Nothing selected; every content hidden.
    void Init();
    // Shows the content at `index` and hides the others; an index outside the contents selects
    // nothing.
    void Select(int index);
    int SelectedIndex() const { return selected_; }

private:
    int selected_ = -1;
};
