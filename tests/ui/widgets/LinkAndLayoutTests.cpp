/*
 * Exercises ClickRichText and AdvancedLayoutElement on the UI fixture's canvas. The link tests
 * first call Distribute with a table of ids, then send pointer presses to a laid-out rich text,
 * and watch the click handler, the list of opened URLs and the log. The layout test measures the
 * preferred width of a text with and without a cap. The handler and the opened list are
 * class-wide, so the link fixture resets them before a test starts.
 */
#include <gtest/gtest.h>

#include "engine/render/UrlOpener.h"
#include "engine/ui/RichTextLinks.h"
#include "engine/ui/Text.h"
#include "ui/UiFixture.h"
#include "ui/widgets/AdvancedLayoutElement.h"
#include "ui/widgets/ClickRichText.h"

using namespace engine;
using Vantor::UI::Layout::AdvancedLayoutElement;
using Vantor::UI::Widgets::ClickRichText;

namespace {

class LinkTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UrlOpener::Clear();
        ClickRichText::onRichTextClick() = nullptr;
    }
    void TearDown() override {
        // The tests install lambdas that capture their locals by reference, so a handler must not
        // outlive the test that set it.
        ClickRichText::onRichTextClick() = nullptr;
        UiFixture::TearDown();
    }
};

TEST_F(LinkTest, DistributionTable) {
    struct Case {
        const char* id;
        bool handler;         // a handler that takes nothing is installed
        const char* scheme;   // what the handler sees ("" = not called)
        const char* rest;
        const char* opened;   // what the system opens ("" = nothing)
        const char* logged;   // a log text part ("" = none expected)
    };
    // In the first row the id splits at "://" into "item" and "1001"; the handler returns true, so
    // nothing is opened. The upper-case row expects a lower-cased scheme, but the whole id as the
    // rest.
    const Case cases[] = {
        {"item://1001", true, "item", "1001", "", ""},
        {"1001", true, "", "", "", "Url is not correct. UriFormatException: Invalid URI"},
        {"https://example.com/a?b=1", false, "", "", "https://example.com/a?b=1", ""},
        {"ITEM://1001", true, "item", "ITEM://1001", "", ""},
        {"javascript:alert(1)", false, "", "", "", "scheme not allowed: javascript"},
        {"file:///etc/passwd", true, "file", "/etc/passwd", "", "scheme not allowed: file"},
        {"https://ex ample.com", true, "", "", "", "Url is not correct."},
        {"item://1\n2", true, "", "", "", "Url is not correct."},
        {"https:///nohost", true, "", "", "", "hostname could not be parsed"},
        {"", true, "", "", "", "Url is not correct."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UrlOpener::Clear();
        std::string seenScheme, seenRest;
        // Drops the previous row's lambda, whose captured strings went out of scope with that row;
        // a row without a handler would otherwise still call it.
        ClickRichText::onRichTextClick() = nullptr;
        if (c.handler)
            ClickRichText::onRichTextClick() = [&](const std::string& s, const std::string& r, ui::PointerEventData&) {
                seenScheme = s;
                seenRest = r;
                // True means the link is handled. False passes it on to the system opener, which
                // is why the file row expects both a handler call and a refused scheme in the log.
                return s == "item";
            };
        LogCapture log;
        ui::PointerEventData e;
        ClickRichText::Distribute(c.id, e);
        // Both strings start empty and only the handler writes them, so an empty expectation also
        // proves that the handler was not called.
        EXPECT_EQ(seenScheme, c.scheme);
        EXPECT_EQ(seenRest, c.rest);
        if (*c.opened) {
            // Asserted rather than expected, because the next line reads element 0.
            ASSERT_EQ(UrlOpener::Opened().size(), 1u);
            EXPECT_EQ(UrlOpener::Opened()[0], c.opened);
        } else {
            EXPECT_TRUE(UrlOpener::Opened().empty());
        }
        if (*c.logged) { EXPECT_TRUE(log.Contains(c.logged)); }
    }
    // A huge id is refused, not parsed.
    LogCapture log;
    ui::PointerEventData e;
    // The id is 12 + 70000 = 70012 characters long. Its scheme is one the table shows being
    // opened, so the length alone is what gets it refused.
    ClickRichText::Distribute("https://a.b/" + std::string(70000, 'x'), e);
    EXPECT_TRUE(UrlOpener::Opened().empty());
    EXPECT_TRUE(log.Contains("too long"));
}

TEST_F(LinkTest, TapOnALinkAndBesideIt) {
    auto* go = GameObject::Create("Chat", canvas_->GetTransform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    // With anchors and pivot at zero the position is the lower left corner, so the rectangle
    // covers x 100..500 and y 100..140, room for two lines of 20.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {400, 40};
    auto* text = go->AddComponent<ui::RichText>();
    text->fontSize = 20;  // 10 units a character, lines of 20
    text->text = "Get <b>it</b>: <link=\"item://1001\">sword</link> now";
    go->AddComponent<ClickRichText>();
    std::vector<std::string> rests;
    ClickRichText::onRichTextClick() = [&](const std::string&, const std::string& r, ui::PointerEventData&) {
        rests.push_back(r);
        return true;
    };
    auto parsed = ui::ParseRichText(text->text);
    ASSERT_EQ(parsed.links.size(), 1u);
    // Positions count visible characters only: the bold and link tags before the word add nothing
    // to the 8.
    EXPECT_EQ(parsed.links[0].firstCharacter, 8);
    EXPECT_EQ(parsed.links[0].characterCount, 5);
    // "Get it: " is 8 characters: the link spans x 180..230 on the first line (y 120..140).
    driver_->Down({185, 130});
    driver_->Up({185, 130});
    // x 150 is 50 units into the text, character 5, the "t" of "it": on the text but before the
    // link.
    driver_->Down({150, 130});
    driver_->Up({150, 130});
    driver_->Down({185, 110});  // second line: nothing there
    driver_->Up({185, 110});
    Flush();
    // One entry for three taps shows that only the first reached the handler, and that it received
    // the part after the scheme.
    EXPECT_EQ(rests, std::vector<std::string>{"1001"});
}

// ---- layout element ----

class LayoutTest : public uitest::UiFixture {};

// With the cap on, the result is the smaller of natural width and cap. A cap of 0 is a real limit
// that gives width 0, not a way to say unlimited.
TEST_F(LayoutTest, PreferredWidthCappedByTheMaximum) {
    struct Case {
        const char* name;
        float natural;
        bool use;
        float cap;
        float expect;
    };
    const Case cases[] = {
        {"narrow text", 180, true, 300, 180},
        {"wide text", 500, true, 300, 300},
        {"cap off: the plain element", 500, false, 300, 500},
        {"cap 0", 500, true, 0, 0},
    };
    // Runs the cases with the components added in either order, since the capped width must not
    // depend on which came first.
    for (bool layoutFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (layoutFirst ? " (element first)" : " (text first)"));
            auto* go = GameObject::Create("Body", canvas_->GetTransform());
            auto* rt = go->AddComponent<ui::RectTransform>();
            AdvancedLayoutElement* el = nullptr;
            if (layoutFirst) el = go->AddComponent<AdvancedLayoutElement>();
            auto* text = go->AddComponent<ui::Text>();
            if (!layoutFirst) el = go->AddComponent<AdvancedLayoutElement>();
            text->fontSize = 20;  // 10 units per character
            // Builds a text of the wanted natural width: 180 / 10 gives 18 letters.
            text->text = std::string(static_cast<size_t>(c.natural / 10), 'a');
            el->useMaxWidth = c.use;
            el->SetMaxWidth(c.cap);
            EXPECT_FLOAT_EQ(ui::LayoutUtility::GetPreferredWidth(rt), c.expect);
            // Measuring must not leave this flag set, whether or not the cap applied.
            EXPECT_FALSE(el->ignoreOnGettingPreferredSize);
            // Removed at once so that the next case does not share the canvas with this object.
            DestroyImmediate(go);
        }
    }
}

}  // namespace
