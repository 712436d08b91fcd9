// The clan order on the server's clan ranking: the ranking tab between clans asks for its first
// page and shows the rows and the own clan's row as the server ranked them; the order's reached
// stages claimed from its tab.
#include <memory>
#include <string>

#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/app/GameMessageRouter.h"
#include "game/clanorder/ui/ClanOrderRank.h"
#include "proto/social_proto_msg.pb.h"
#include "sandbox/game/ClanOrderRoad.h"

namespace client {

namespace {

std::string ClanName(const public_::GroupDetailInfo& row) {
    social_sdk_ws::GroupInfo info;
    if (!info.ParseFromString(row.socialgroupinfo())) return "?";
    return info.groupname() + " (" + std::to_string(info.membercount()) + " members)";
}

// {"step": "clan_order"}: passes on the server's first page ("guild.order.rank"), naming each
// row and the own clan's row the panel shows; a refusal fails it with the server's code.
const StepRegistration kClanOrder{"clan_order", "open the clan order's ranking", 10.0, [](const StepArgs&) -> StepFn {
    struct State {
        std::unique_ptr<ClanOrderClanRankListPanel> panel;
        engine::Ref<engine::GameObject> selfRow;
        uint64_t subscription = 0;
        int32_t refused = 0;  // the code of a refusal
        void Close() {
            if (subscription) GameMessageRouter::Instance().Unsubscribe("guild.order.rank", subscription);
            subscription = 0;
            if (auto* row = selfRow.Get()) engine::DestroyImmediate(row);
            panel.reset();
        }
    };
    auto state = std::make_shared<State>();
    return [state](StepRun& run) {
        State& s = *state;
        if (run.FirstFrame()) {
            s.panel = std::make_unique<ClanOrderClanRankListPanel>();
            auto* go = engine::GameObject::Create("ClanOrderSelfRow");
            auto* row = go->AddComponent<GroupRankItem>();
            for (auto [field, name] : {std::pair{&row->rankText, "Rank"}, {&row->clanName, "Name"}, {&row->scoreText, "Score"}})
                *field = engine::Ref<engine::ui::Text>(
                    engine::GameObject::Create(name, go->GetTransform())->AddComponent<engine::ui::Text>());
            s.selfRow = engine::Ref<engine::GameObject>(go);
            s.panel->selfItem = engine::Ref<GroupRankItem>(row);
            s.panel->SetShowing(true);
            s.subscription = GameMessageRouter::Instance().Subscribe(
                "guild.order.rank", [weak = std::weak_ptr<State>(state)](const ws_proto::GeneralMsgData& m) {
                    if (auto st = weak.lock(); st && m.errcode() != 1) st->refused = m.errcode();
                });
            s.panel->Init();
            Session::Get().atStop.push_back([weak = std::weak_ptr<State>(state)] {
                if (auto st = weak.lock()) st->Close();
            });
            return StepResult::Running;
        }
        if (s.refused) {
            s.Close();
            return run.Fail("guild.order.rank refused with code " + std::to_string(s.refused));
        }
        ClanOrderClanRankListPanel& panel = *s.panel;
        if (panel.Items.empty() && !panel.noMemberVisible) return StepResult::Running;
        std::string detail = "guild.order.rank page 1 of " + std::to_string(panel.PageCount) + ":";
        for (const auto& row : panel.Items)
            detail += " " + std::to_string(row.rank()) + ". " + ClanName(row) + " " + std::to_string(row.score()) + ";";
        if (panel.Items.empty()) detail += " no clan ranked;";
        auto* self = panel.selfItem.Get();
        if (panel.selfGroup && self)
            detail += " own clan: rank " + std::to_string(panel.selfGroup->rank()) + ", shown as '" + self->clanName->text +
                      "' " + self->scoreText->text;
        else
            detail += " own clan: not ranked";
        s.Close();
        return run.Pass(detail);
    };
}};

// {"step": "clan_order_claim"}: the chest of the order's highest reached unclaimed stage tapped;
// passes with the server's answer, the chests and the bag.
const StepRegistration kClanOrderClaim{"clan_order_claim", "claim the clan order's stages", 10.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the clan order with");
        std::string text;
        sandbox::ClanOrderRoad road([] { Session::Get().frame(); }, [&text](const std::string& line) {
            engine::Log::Info("client: " + line);
            text += (text.empty() ? "" : "; ") + line;
        });
        const auto report = road.ClaimReached();
        // Every stage reached claimed already (in an earlier session of the player).
        if (!report.ok && report.tapped == 0 && report.claimedBefore > 0) return run.Pass("already claimed: " + text);
        if (!report.ok) return run.Fail(report.error + " (" + text + ")");
        return run.Pass(text);
    };
}};

}  // namespace

}  // namespace client
