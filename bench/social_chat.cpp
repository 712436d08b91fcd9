// The chat list against the fixed-row list of the interface kit, measured in the same run:
//   one scroll frame of 10,000 text messages of mixed heights (rows measured once, in a hidden row)
//   against one scroll frame of 10,000 fixed rows (limit 3x), with allocations per steady frame
//   (limit 0) and rows measured (limit the message count). Allocations of making and binding one
//   row for another's text message against a row that has shown every kind of message (every part
//   made, as each row was before parts were made on demand; limit 0.6).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/chat/ui/ChatContent.h"
#include "game/chat/ui/ChatList.h"
#include "social/chat/MsgStruct.h"
#include "social/framework/DefaultSocialLocalizationImpl.h"
#include "social/sdk/SocialSdk.h"
#include "ui/lists/OSAListBase.h"
#include "BenchSupport.h"

namespace {

// The length of both lists, and also the limit main sets on rows measured.
constexpr int kItems = 10000;
namespace sk = Com::Vantor::SocialSdk;

// The smallest possible row: binding it is a single integer write, so the fixed list's time is
// nearly all scrolling.
class ItemView : public engine::Behaviour {
public:
    int value = 0;
};
using Holder = OSAListViewHolder<ItemView>;
// Binds a row by copying the model into its cell, and skips a holder that has no cell.
class FixedList : public OSAListBase<int, Holder> {
public:
    void SetViewsHolderData(Holder* h, const int& model) override {
        if (h->cell) h->cell->value = model;
    }
};


// Each benchmark makes its own World as a local. The player is a member with an initializer, so it
// exists before the constructor body creates the canvas. The log console is off for the lifetime
// of the object and on again afterwards.
struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::GameObject* canvas = nullptr;
    World() {
        engine::Log::SetConsole(false);
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
    }
    ~World() { engine::Log::SetConsole(true); }
    // Builds a list of 900 x 1200 under the canvas, the same for both list types, so that their
    // frames show windows of equal size. The viewport is assigned here, before the caller's first
    // Tick.
    template <class L>
    L* Make() {
        auto* go = engine::GameObject::Create("List", canvas->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {900, 1200};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the viewport over the whole
        // list, 900 x 1200.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        L* list = go->AddComponent<L>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        return list;
    }
};

// Text lengths are 5 + (i * 37) % 160, so 5 to 164 characters: message 1 has 42 and message 5 has
// 30. As 37 and 160 share no factor, any 160 messages in a row have 160 different lengths, which
// mixes the row heights. One message in three is the player's own.
std::vector<ChatItemData> Messages() {
    std::vector<ChatItemData> out;
    out.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        auto m = std::make_shared<sk::MsgStruct>();
        m->ClientMsgID = "m" + std::to_string(i);
        m->SendID = i % 3 ? "peer" : "self";
        m->ContentType = 101;
        m->SessionType = 1;
        m->Content = std::string(size_t(5 + (i * 37) % 160), 'a');
        m->Status = 2;
        ChatItemData item;
        item.Message = m;
        item.Sender.UserID = m->SendID;
        item.Sender.Nickname = "Name";
        out.push_back(std::move(item));
    }
    return out;
}

template <class L>
void ScrollEndToEnd(benchmark::State& state, World& w, L* list) {
    const float end = list->ContentSize() - list->ViewportSize();
    // 300 steps of 37 scroll 11,100 units before the count starts, so rows the list makes on its
    // first movements are not taken for steady cost.
    for (int i = 0; i < 300; ++i) list->SetScrollOffset(list->ScrollOffset() + 37);
    list->SetScrollOffset(0);
    const long before = bench::Allocations();
    for (auto _ : state) {
        // The end is worked out anew in each frame from the list's current content size, which may
        // differ from the size at the start when rows are measured on the way.
        float next = list->ScrollOffset() + 37;
        if (next > list->ContentSize() - list->ViewportSize()) next = 0;  // end to end, then again
        list->SetScrollOffset(next);
        benchmark::ClobberMemory();
    }
    (void)end;
    (void)w;
    bench::SetAllocationCounter(state, "allocs/frame", before);
}

// The baseline. The row template is registered before the list asks for it, and one Tick passes
// before the items are set.
void BM_FixedRowsScrollFrame(benchmark::State& state) {
    World w;
    engine::Template::Register("BenchFixedRow", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<ItemView>();
    });
    auto* list = w.Make<FixedList>();
    list->_Params.ItemPrefab = engine::Template::Get("BenchFixedRow");
    w.player.Tick(0.016f);
    std::vector<int> models(kItems);
    for (int i = 0; i < kItems; ++i) models[size_t(i)] = i;
    list->SetItems(models);
    ScrollEndToEnd(state, w, list);
}
BENCHMARK(BM_FixedRowsScrollFrame)->Unit(benchmark::kMicrosecond);

// The untimed pass moves 600 at a time, half the 1200 viewport, so successive windows overlap and
// no row is jumped over. The timed scroll then works on rows with known heights.
void BM_ChatListScrollFrame(benchmark::State& state) {
    World w;
    // Must equal the SendID "self" in Messages, which is how the player's own rows are told from
    // the peer's.
    sk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("self"); };
    auto* list = w.Make<ChatList>();
    w.player.Tick(0.016f);
    list->ResetData(Messages(), false);
    // Every row measured once: scroll the whole history before timing.
    while (list->ScrollOffset() < list->ContentSize() - list->ViewportSize() - 1)
        list->SetScrollOffset(list->ScrollOffset() + 600);
    list->SetScrollOffset(0);
    ScrollEndToEnd(state, w, list);
    // The total since the list was made, so the untimed pass is included. A value above 10,000
    // would mean some rows were measured more than once.
    state.counters["measured"] = list->MeasureCount();
}
BENCHMARK(BM_ChatListScrollFrame)->Unit(benchmark::kMicrosecond);

// Makes one message whose text, status and session type are fixed, so rows differ by sender and
// content type alone.
ChatItemData Message(const char* id, const char* from, int32_t type) {
    auto m = std::make_shared<sk::MsgStruct>();
    m->ClientMsgID = id;
    m->SendID = from;
    m->ContentType = type;
    m->SessionType = 1;
    m->Content = "a message of a few words";
    m->Status = 2;
    ChatItemData item;
    item.Message = m;
    item.Sender.UserID = from;
    item.Sender.Nickname = "Name";
    return item;
}

// Makes a row, binds it to `items` in turn and destroys it, per iteration.
void MakeRows(benchmark::State& state, const std::vector<ChatItemData>& items) {
    World w;
    sk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("self"); };
    sk::SocialSdk::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
    const ChatItemOperate none;
    const ChatRefreshItem noRefresh;
    // Read after the world and the localization are set up. From here the count covers creating
    // the row, building it, binding it and destroying it.
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto* root = engine::GameObject::Create("Row", w.canvas->GetTransform());
        ChatContent::BuildRow(*root);
        auto* row = root->GetComponent<ChatContent>();
        for (const ChatItemData& item : items) row->Bind(item, none, noRefresh);
        // Destroyed within the iteration, so rows do not pile up under the canvas over the 500
        // iterations.
        engine::DestroyImmediate(root);
    }
    bench::SetAllocationCounter(state, "allocs/row", before);
}

void BM_ChatRowForOneText(benchmark::State& state) { MakeRows(state, {Message("t", "peer", 101)}); }
// A fixed iteration count makes the library add "/iterations:500" to the benchmark's name. main
// looks the counters up under that full name, so a change of the number must be made there too.
BENCHMARK(BM_ChatRowForOneText)->Iterations(500)->Unit(benchmark::kMicrosecond);

// Takes one row through other content types and senders, then ends on the same text message as the
// one-text case. Both rows finish showing the same thing, and the extra allocations come from the
// four binds before it.
void BM_ChatRowWithEveryPart(benchmark::State& state) {
    MakeRows(state, {Message("o", "self", 101), Message("n", "peer", 1204), Message("i", "peer", 110),
                     Message("c", "peer", 108), Message("t", "peer", 101)});
}
BENCHMARK(BM_ChatRowWithEveryPart)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("chat list vs fixed rows", "BM_ChatListScrollFrame", "BM_FixedRowsScrollFrame", 3);
        double allocs = 0, measured = 0;
        if (r.Counter("BM_ChatListScrollFrame", "allocs/frame", allocs))
            std::printf("allocations per steady chat frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
        if (r.Counter("BM_ChatListScrollFrame", "measured", measured))
            std::printf("rows measured %.0f  (limit %d) %s\n", measured, kItems, measured <= kItems ? "ok" : "OVER");
        // The line is printed when both counters are found and the divisor is above zero; a run
        // filtered to one of the two benchmarks prints nothing here. For example, 30 against 60
        // allocations gives 0.50, within the limit.
        double one = 0, every = 0;
        if (r.Counter("BM_ChatRowForOneText/iterations:500", "allocs/row", one) &&
            r.Counter("BM_ChatRowWithEveryPart/iterations:500", "allocs/row", every) &&
            every > 0)
            std::printf("allocations of a row for one text / a row with every part %.0f / %.0f = %.2f  (limit 0.6) %s\n", one,
                        every, one / every, one / every <= 0.6 ? "ok" : "OVER");
    });
}
