#pragma once
// The recycling list of a rank panel: binds each visible row to its record and slides the first
// rows in, each everyDelayDuration after the one before (RankListItem); when the last of them
// has started the slide-in stays off for the life of the list.
#include <algorithm>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ranks/ui/RankListItem.h"
#include "ui/lists/OSAListBase.h"

template <class T>
using RankRowHolder = OSAListViewHolder<RankListItem<T>>;

template <class T>
class RankOsaPanel : public OSAListBase<T, RankRowHolder<T>> {
public:
    bool useListAnim = false;
    float ListAnimDuration = 0.3f;
    float everyDelayDuration = 0.05f;
    float pendingDelay = 0;
    int maxShownIndex = -1;
    RankSlideSettings animSettings;
    int binds = 0;

    // A negative offset slides in from the canvas width (canvasWidth).
    void SetupListAnim(float offset, float canvasWidth = 1080.f) {
        animSettings.StartX = offset < 0 ? canvasWidth : offset;
        animSettings.Duration = ListAnimDuration;
        animSettings.ShouldAnimate = [this] { return useListAnim; };
        animSettings.GetShownCount = [this] { return maxShownIndex; };
        animSettings.GetDelay = [this] {
            const float delay = pendingDelay;
            pendingDelay += everyDelayDuration;
            return delay;
        };
        animSettings.OnItemShown = [this] {
            pendingDelay -= everyDelayDuration;
            if (pendingDelay <= 1e-6f) useListAnim = false;
        };
    }

    // The list on `list` (rows of `row`, each `rowHeight` high, in its child "Viewport"); none
    // without the object, its viewport or a registered row.
    static RankOsaPanel* MakeOn(engine::Transform* list, const engine::Template& row, float rowHeight) {
        engine::Transform* viewport = list ? list->Find("Viewport") : nullptr;
        if (!viewport || !row.IsValid()) return nullptr;
        auto* osa = list->GetGameObject()->template GetOrAddComponent<RankOsaPanel>();
        osa->_Params.viewport = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(viewport->GetGameObject()));
        osa->_Params.ItemPrefab = row;
        osa->_Params.defaultItemSize = rowHeight;
        return osa;
    }

    void SetViewsHolderData(RankRowHolder<T>* holder, const T& record) override {
        ++binds;
        const int index = holder->ItemIndex;
        if (holder->cell) holder->cell->Init(record, index, &animSettings);
        maxShownIndex = std::max(maxShownIndex, index);
    }
};
