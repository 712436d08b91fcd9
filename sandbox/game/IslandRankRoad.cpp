/*
 * Walks the ranking dialog as a player would and reports what it saw. Play opens the dialog
 * through a badge, then alternates between asking for a page and running frames until rows arrive
 * or time runs out. Its result gathers in a Report, which Format turns into the closing line.
 */
#include "sandbox/game/IslandRankRoad.h"

#include "engine/core/GameObject.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "sandbox/game/RoadFrames.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {
// Gives "#2 Me 4800"; a record without a nickname shows as "Player".
std::string Row(const ActivityRankRecord& r) {
    return "#" + std::to_string(r.Rank) + " " + (r.Nickname.empty() ? "Player" : r.Nickname) + " " + std::to_string(r.Score);
}
}  // namespace

IslandRankRoad::IslandRankRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

void IslandRankRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

void IslandRankRoad::Frames(double seconds, const std::function<bool()>& until) { RunFramesUntil(frame_, seconds, until); }

IslandRankRoad::Report IslandRankRoad::Play(double seconds) {
    Report report;
    // The badge exists only to be clicked and is destroyed at once; the dialog is then looked up
    // on the dialog stack.
    auto* badgeObject = engine::GameObject::Create("IslandRankBadge");
    badgeObject->AddComponent<ActivityLandRankEntry>()->OnClick();
    engine::DestroyImmediate(badgeObject);
    auto stack = DialogUtil::Stack();
    // Null also when some other dialog is on top of the stack.
    auto* dialog = stack.empty() ? nullptr : dynamic_cast<ActivityLandRankDialog*>(stack.back());
    if (!dialog) {
        report.error = "the rank dialog did not open";
        Print("island rank: " + report.error);
        return report;
    }
    // Frames run game code that may destroy the dialog, and world refers into it. The conditions
    // therefore test alive before they touch world.
    engine::Ref<ActivityLandRankDialog> alive(dialog);
    auto& world = dialog->WorldPanel();
    // Opening the dialog counts as the request for page 1, so three pages make three requests.
    ++report.requests;
    Frames(seconds, [&] { return !alive || !world.Items.empty(); });
    if (!alive || world.Items.empty()) {
        report.error = "no world ranking in " + std::to_string(int(seconds)) + " s";
        Print("island rank: " + report.error);
        return report;
    }
    std::string first = "island rank: page 1 of " + std::to_string(world.PageCount) + ":";
    // Prints at most the first three rows.
    for (size_t i = 0; i < world.Items.size() && i < 3; ++i) first += (i ? ", " : " ") + Row(world.Items[i]);
    Print(first);
    if (world.selfRecord) {
        report.selfRank = world.selfRecord->Rank;
        Print("island rank: own row " + (world.selfRecord->Rank > 0 ? Row(*world.selfRecord) : "unranked"));
    }
    while (alive && world.CanRequestNextPage()) {
        // Arrival is recognised by the row count growing past this value. Each pass must add rows
        // or end the run with an error, so the loop cannot spin on a page that never comes.
        const size_t before = world.Items.size();
        world.RefreshSign(-1);
        ++report.requests;
        Frames(seconds, [&] { return !alive || world.Items.size() > before; });
        if (!alive || world.Items.size() == before) {
            report.error = "page " + std::to_string(world.NextPage) + " did not come";
            Print("island rank: " + report.error);
            return report;
        }
    }
    report.rows = static_cast<int32_t>(world.Items.size());
    report.pages = static_cast<int32_t>(world.loadedPages.size());
    // Set before Format is called, which prints the error text for any report that is not ok.
    report.ok = true;
    Print(Format(report));
    dialog->Close();
    return report;
}

std::string IslandRankRoad::Format(const Report& report) {
    if (!report.ok) return "island rank: " + report.error;
    return "island rank: " + std::to_string(report.rows) + " row(s) in " + std::to_string(report.pages) + " page(s), " +
           std::to_string(report.requests) + " request(s)";
}

}  // namespace sandbox
