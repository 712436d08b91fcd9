#pragma once
// The mini-games' world ranking list: the season's ranking of one game type page by page (a
// pull past the end asks for the next page, past the top for page 1 again), the podium of ranks
// 1 to 3, the player's own row, and an empty list without network.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "game/ranks/ui/IRankListView.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class PageTurnButtonView;
namespace response {
class GameplayRankResp;
class RankUserInfo;
}  // namespace response
struct GameplayRankEvent;

struct WorldRankRowData {
    std::string UserId;
    int32_t Rank = 0;
    std::string FaceUrl;
    std::string Nickname;
    std::string Unused1, Unused2;
    int32_t Score = 0;
    bool operator<(const WorldRankRowData& o) const { return Rank < o.Rank; }

    static WorldRankRowData From(const response::RankUserInfo& info);
    // Writes the entry into a row, reusing its strings' storage.
    static void Assign(WorldRankRowData& row, const response::RankUserInfo& info);
};

struct WorldRankListInit {
    int32_t GameType = 0;
};

// One row: the medal of ranks 1 to 3 or the rank's number, the name cut to 13 characters, the
// score in points.
class WorldRankItemView : public engine::Behaviour {
public:
    static constexpr int32_t kNameLength = 13;
    engine::Ref<engine::ui::Text> rankText, nameText, levelText;
    engine::Ref<engine::GameObject> rankNumber;  // the rank number's parent
    std::array<engine::Ref<engine::GameObject>, 3> rankImages;
    engine::Color normalColor{1, 1, 1, 1};
    std::string faceUrl;

    void Init(const WorldRankRowData& row, int32_t index);
    static WorldRankItemView* Build(engine::Transform* parent, const char* name);

protected:
    static void Fill(WorldRankItemView* view);

private:
    int32_t shownRank_ = -1, shownScore_ = 0;
    std::string shownName_;
};

// The player's own row: rank 0 (not ranked) shows "-".
class SelfWorldRankItemView : public WorldRankItemView {
public:
    void Init(const WorldRankRowData& row, int32_t index);
    static SelfWorldRankItemView* BuildSelf(engine::Transform* parent, const char* name);
};

class RankCountDown;
class Top3ViewItem;

// The podium: slot r shows the row of rank r in item r; an item without a row is hidden.
class Top3View : public engine::Behaviour {
public:
    std::array<std::optional<WorldRankRowData>, 3> slots;
    std::vector<engine::Ref<Top3ViewItem>> top3ViewItems;
    void Show(const std::vector<WorldRankRowData>& rows);
};

class WorldRankItemAdapterView : public OSAListBase<WorldRankRowData, OSAListViewHolder<WorldRankItemView>>,
                                 public IRankListView<WorldRankRowData, WorldRankListInit> {
public:
    using Holder = OSAListViewHolder<WorldRankItemView>;
    static constexpr const char* kRowTemplate = "WorldRankItem";

    static constexpr float kScrollSeconds = 0.5f, kButtonsHideAfter = 5.0f;
    double scrollPos = 1;  // 1 at the top, 0 at the bottom, outside while pulled past an edge
    engine::Ref<engine::ui::Button> topBtn, bottomBtn;  // jump to the top or the bottom
    engine::Ref<PageTurnButtonView> topPageTurnButtonView, bottomPageTurnButtonView;
    engine::Ref<Top3View> top3View;
    engine::Ref<SelfWorldRankItemView> selfView;
    engine::Ref<RankCountDown> rankCountDown;
    WorldRankListInit listInit;  // what the dialog handed in
    int32_t pageCount = 0;
    int32_t currentPage = 0;

    void Setup() override;
    void Show(const WorldRankListInit& init) override;
    void Release() override;
    void OnNetworkState(bool reachable) override;
    void Clear() override;
    void Append(const std::vector<WorldRankRowData>& rows) override;
    int Count() const override { return Data ? Data->Count() : 0; }
    const WorldRankListInit& Init() const override { return listInit; }
    const WorldRankRowData* GetItem(int index) const override;
    // Scrolls smoothly to the row (the last one for an index outside the list); `onDone` runs when
    // the scroll is over.
    void ScrollToIndex(int index, std::function<void()> onDone = nullptr) override;
    void OnTopButton();
    void OnBottomButton();
    // The page waiting for its answer (0 when none).
    int32_t PendingPage() const { return pending_; }

    // A reply of the server (through the dialog's GameplayRankEvent).
    void OnRank(const GameplayRankEvent& e);
    // The end of a drag at `scrollPos`: the next page past the end, page 1 past the top.
    void EndDrag();
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    void SetViewsHolderData(Holder* holder, const WorldRankRowData& row) override;
    void Start() override {
        if (!Data) OSAListBase::Start();
    }
    void OnDestroy() override;
    static void RegisterRowTemplate();
    // The list with its parts on `root` (a sized rect): the viewport and rows, the podium, the own
    // row, the season count-down and the top and bottom buttons.
    static WorldRankItemAdapterView* Build(engine::GameObject& root);

protected:
    void OnScrollPositionChanged(double pos) override { scrollPos = pos; }

private:
    void Request(int32_t page);
    void ShowPageTurnButtons();
    void HidePageTurnButtons(bool animate);
    void StopTimers();
    engine::tween::TweenPtr scroll_;
    engine::tween::SequencePtr scrollDone_, hideButtonsRoutine_;
    bool subscribed_ = false;
    bool buttonsBound_ = false;
    int32_t pending_ = 0;
    std::vector<WorldRankRowData> scratch_, podium_;
    WorldRankRowData self_;
};
