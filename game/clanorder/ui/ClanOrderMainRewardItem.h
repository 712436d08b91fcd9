#pragma once
// One chest of the clan order track: its score, its look (closed, ready, open) and the tap that
// claims it or previews its rewards.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/clanorder/ClanOrderTrack.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine
class SpineAnimController;

// One chest of the track.
class ClanOrderMainRewardItem : public WrappedEngineBehaviour {
public:
    static constexpr const char* kTemplate = "ClanOrder/ClanOrderMainRewardItem";
    static constexpr float kCellWidth = 220;  // a chest's cell is square

    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::GameObject> separatorRoot;
    engine::Ref<engine::GameObject> effectRoot;
    engine::Ref<SpineAnimController> spineAnimController;
    engine::Vector2 tipsDiff{0, 1};
    ClanOrderStageEntry Data;

    void Bind(const ClanOrderStageEntry& entry);
    // Claims through the entry; a chest not ready to claim also previews its rewards.
    void OnCellClick();
    void ShowBubble();
    void PlayOpen();

    static ClanOrderMainRewardItem* Build(engine::GameObject& root);
    static void RegisterTemplate();

private:
    void ShowState();
};
