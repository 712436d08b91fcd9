#pragma once
// The row of the arena's player rank lists: the rank badge (medal for 1 to 3, else the number or
// the unranked label), the name with its markup escaped (peers' names go into rich text) and the
// score. Binding writes into the labels' own storage.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/views/ranks/RankListItem.h"
#include "proto/game/response.pb.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

class ArenaRankItem : public RankListItem<response::RankUserInfo> {
public:
    static constexpr int32_t kMedals = 3;

    engine::Ref<engine::ui::Text> rankText, playerName, scoreText;
    engine::Ref<engine::ui::Image> rankIcon;
    int32_t medal = -1;  // the medal sprite shown, -1 none
    std::string userId;

    // The labels under the row's root, by name ("rankText", "playerName", "scoreText").
    void CollectLabels();

protected:
    void SetData(const response::RankUserInfo& info) override;

private:
    bool collected_ = false;
};
