/*
 * Switches the contents of a tab bar by comparing each position with the one selected index, where
 * -1 stands for none.
 */
#include "game/views/components/TabButtonHub.h"

void TabButtonHub::Init() {
    selected_ = -1;
    for (const auto& content : tabContents)
        if (auto* go = content.Get()) go->SetActive(false);
}

void TabButtonHub::Select(int index) {
    // With three contents, 2 selects the last; 3 becomes -1, which matches no position, so all are
    // hidden.
    selected_ = index >= 0 && index < int(tabContents.size()) ? index : -1;
    for (size_t i = 0; i < tabContents.size(); ++i)
        if (auto* go = tabContents[i].Get()) go->SetActive(int(i) == selected_);
}
