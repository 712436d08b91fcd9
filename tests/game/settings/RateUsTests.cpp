// The rating prompts: stars tapped, locked at five, the review or the support contact, and the
// analytics of opening, submitting and closing.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/StoreReviewService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/StoreReview.h"
#include "game/guide/GuideRunners.h"
#include "game/settings/SettingsRegistration.h"
#include "game/settings/ui/RateUsDialogs.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"
#include "tests/game/app/AnalyticsObserver.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"

namespace {

using Com::Vantor::Platform::DesktopAPI;
using Com::Vantor::Platform::PlatformAPI;

// Takes ratings through the prompts to where they end: five stars lead to a review, fewer to the
// platform's ContactUs call. DesktopAPI records those calls, and the analytics observer collects
// every event as text, so a test can compare the whole trail. RateUsDialog is filled by tapping,
// the summit dialog is given its rating, and the new dialog starts at five. The last test drives
// StoreReview without a dialog, and there the outcome arrives only as the Player ticks.
class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        desktop = std::make_shared<DesktopAPI>();
        PlatformAPI::SetAPI(desktop);
        // With no texts loaded, the labels show their keys, which is why the tests compare with
        // names like "RatingTitle_Bad".
        engine::Localization::Clear();
        // An event without a parameter is stored as its bare name, such as "rate_open", and one
        // with it as "button_click=rate_submit_5".
        SetAnalyticsObserver([this](const std::string& name, const std::optional<std::string>& p, const auto&) {
            events.push_back(name + (p ? "=" + *p : std::string()));
        });
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // The list is a temporary that ends with the loop, while the registered templates live on,
        // so each one captures its own copy of the build function.
        for (const auto& entry : std::vector<std::pair<std::string, std::function<void(engine::GameObject&)>>>{
                 {"RateUsDialog", [](engine::GameObject& r) { RateUsDialog::Build(&r); }},
                 {"RateUsSummitDialog", [](engine::GameObject& r) { RateUsSummitDialog::Build(&r); }}})
            engine::Template::Register("Dialog/" + entry.first, [build = entry.second](engine::GameObject& root) {
                root.AddComponent<engine::ui::RectTransform>();
                root.AddComponent<engine::ui::Canvas>();
                build(root);
            });
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to be removed before the fixture ends. An
        // event sent later would write into a destroyed vector.
        SetAnalyticsObserver(nullptr);
        PlatformAPI::SetAPI(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // The index counts from zero, so Star(d, 3) is the fourth star and gives a rating of 4.
    static engine::ui::Button* Star(RateUsDialog* d, int i) {
        return d->starsParent->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<engine::ui::Button>();
    }
    static int Lit(const std::vector<engine::Ref<engine::GameObject>>& stars) {
        int n = 0;
        for (const auto& s : stars) n += s->ActiveSelf();
        return n;
    }
    size_t Contacts() { return desktop->CallsNamed("ContactUs").size(); }

    std::shared_ptr<DesktopAPI> desktop;
    std::vector<std::string> events;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(RateUsTest, FiveStarsLockTheRatingAndReview) {
    int reviews = 0;
    auto* d = RateUsDialog::ShowRateUs([&] { ++reviews; }, nullptr);
    ASSERT_NE(d, nullptr);
    // Nothing can be submitted until a star has been tapped.
    EXPECT_FALSE(d->submitBtn->interactable);
    EXPECT_EQ(Lit(d->litStars), 0);
    // Below five the rating can still be changed: the third star and then the fourth end at 4,
    // with four stars lit.
    Star(d, 2)->Click();
    Star(d, 3)->Click();
    EXPECT_EQ(d->rating, 4);
    EXPECT_EQ(Lit(d->litStars), 4);
    EXPECT_EQ(d->title->text, "RatingTitle_Bad");
    Star(d, 4)->Click();
    EXPECT_EQ(d->rating, 5);
    EXPECT_EQ(d->msg->text, "RatingMsg_Good");
    Star(d, 0)->Click();  // locked
    EXPECT_EQ(d->rating, 5);
    d->submitBtn->Click();
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(Contacts(), 0u);
    // The taps on the stars send nothing themselves, so the trail holds the opening and the one
    // submitted rating.
    EXPECT_EQ(events, (std::vector<std::string>{"rate_open", "button_click=rate_submit_5"}));
}

TEST_F(RateUsTest, ALowerRatingContactsSupportAndClosingEarlySendsZero) {
    // Both callbacks may be null; the contact and the analytics do not depend on them.
    auto* d = RateUsDialog::ShowRateUs(nullptr, nullptr);
    Star(d, 3)->Click();
    d->OnReviewClick();
    EXPECT_EQ(Contacts(), 1u);
    EXPECT_EQ(events.back(), "button_click=rate_submit_4");
    int closes = 0;
    auto* early = RateUsDialog::ShowRateUs(nullptr, [&] { ++closes; });
    early->closeBtn->Click();
    EXPECT_EQ(closes, 1);
    // No star was tapped on this second dialog, so the close reports a rating of 0.
    EXPECT_EQ(events.back(), "button_click=rate_close_0");
}

TEST_F(RateUsTest, SummitShowsTheGivenRating) {
    struct Case {
        int32_t rating;
        int lit;
        const char* title;
        size_t contacts;
    };
    for (const Case& c : std::vector<Case>{{5, 5, "RatingTitle_Good", 0}, {4, 4, "RatingTitle_Bad", 1}}) {
        SCOPED_TRACE(c.rating);
        // The recording platform lives for the whole test, so each case is measured as a
        // difference from the count before it.
        const size_t before = Contacts();
        int submits = 0;
        auto* d = RateUsSummitDialog::ShowSummit(c.rating, [&] { ++submits; }, nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Lit(d->stars), c.lit);
        EXPECT_EQ(d->title->text, c.title);
        ASSERT_TRUE(TapButton(d->GetGameObject(), "submitBtn"));
        EXPECT_EQ(submits, 1);
        EXPECT_EQ(Contacts() - before, c.contacts);
        EXPECT_EQ(events.back(), "button_click=rate_submit_" + std::to_string(c.rating));
    }
}

TEST_F(RateUsTest, TheNewDialogPreselectsFiveStars) {
    struct Case {
        std::vector<int32_t> taps;
        int lit;
        size_t contacts;
    };
    // SelectStar takes the rating itself, unlike the zero-based index of Star. With no taps the
    // preset five stands, 3 lowers it and leads to support, and 3 followed by 5 shows that this
    // dialog lets the rating go back up.
    for (const Case& c : std::vector<Case>{{{}, 5, 0}, {{3}, 3, 1}, {{3, 5}, 5, 0}}) {
        const size_t before = Contacts();
        auto* d = RateUsDialogNew::Build(engine::GameObject::Create("RateUsDialogNew"));
        d->ShowWithContext(nullptr);
        for (int32_t t : c.taps) d->SelectStar(t);
        EXPECT_EQ(Lit(d->stars), c.lit);
        d->ClickRate();
        EXPECT_EQ(Contacts() - before, c.contacts);
    }
}

// The guide's rate step opens the new prompt stacked, from the templates the start-up registers,
// and moves on without waiting for it.
TEST_F(RateUsTest, TheGuidesRateStepOpensTheNewPrompt) {
    // SetUp does not register a template for the new dialog, so it has to come from here.
    RegisterSettings();
    std::vector<std::string> calls;
    RateUsRunner().RunStep(1, [&] { calls.push_back("S"); }, [&] { calls.push_back("F"); });
    auto* shown = dynamic_cast<RateUsDialogNew*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Lit(shown->stars), 5);
    // Both callbacks have run in this order although the prompt is still open.
    EXPECT_EQ(calls, (std::vector<std::string>{"S", "F"}));
    shown->SelectStar(2);
    shown->ClickRate();
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);
}

// The store's review: a failed request reports it and never shows the sheet; a failed launch
// reports that; a shown sheet reports success. Each outcome once, after the store's answers.
TEST_F(RateUsTest, TheStoresReviewReportsEachOutcomeOnce) {
    using E = engine::ReviewErrorCode;
    // In the first case the launch is scripted to succeed, so the missing sheet shows that a
    // failed request stops the flow before the launch.
    const struct {
        E request, launch;
        std::string event;
        int32_t sheets;
    } cases[] = {
        {E::PlayStoreNotFound, E::NoError, "button_click=rate_req_gp_error", 0},
        {E::NoError, E::InternalError, "button_click=rate_launch_gp_error", 0},
        {E::NoError, E::NoError, "button_click=rate_gp_success", 1},
    };
    for (int i = 0; i < 4; ++i) player_->Tick(0.02f);  // reviews started before run out
    for (const auto& c : cases) {
        // Starting from zero in each case makes the counts below belong to that case alone: one
        // request every time instead of 1, 2, 3.
        engine::StoreReviewService::Reset();
        engine::StoreReviewService::ScriptRequest(c.request);
        engine::StoreReviewService::ScriptLaunch(c.launch);
        events.clear();
        int before = 0;
        // The first action runs at once, before the store's answer; the second is a trap that
        // fails the test if any outcome calls it.
        StoreReview::StartReview([&] { ++before; }, [] { ADD_FAILURE() << "the second action runs"; });
        EXPECT_EQ(before, 1);
        EXPECT_TRUE(events.empty()) << c.event;  // the store has not answered yet
        // Four frames leave room for the request and the launch to answer one after the other.
        for (int i = 0; i < 4; ++i) player_->Tick(0.02f);
        EXPECT_EQ(events, (std::vector<std::string>{c.event}));
        EXPECT_EQ(engine::StoreReviewService::Requests(), 1) << c.event;
        EXPECT_EQ(engine::StoreReviewService::SheetsShown(), c.sheets) << c.event;
    }
    engine::StoreReviewService::Reset();
}

}  // namespace
