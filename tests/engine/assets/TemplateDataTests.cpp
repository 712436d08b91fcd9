// Templates written as JSON: trees with named component types, plain fields and references
// resolved in the built tree; bad templates refused whole with their reason while the rest of
// the file registers; the resolver asked once for a missing name.
#include <gtest/gtest.h>

#include <functional>

#include <malloc.h>

#include <string>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"

namespace {

using engine::TemplateData;

// Reference target in many of the tests. It has one field of each plain kind (string, whole
// number, fraction, flag) and a reference to its own type, so two labels in one tree can name each
// other.
class Label : public engine::Behaviour {
public:
    std::string text;
    int32_t size = 0;
    float alpha = 1;
    bool bold = false;
    int awakeSeen = 0;  // references already set when Awake ran
    engine::Ref<Label> partner;
    // Leaves 0 when Awake never ran, 1 when it ran with partner unset and 2 when it ran with
    // partner already set. One number thus tells both whether Awake ran and whether the references
    // came first.
    void Awake() override { awakeSeen = partner ? 2 : 1; }
};

// Holds the three kinds of target a path can resolve to, namely a component, a game object and a
// transform, and a list in which each path becomes one element.
class Panel : public engine::Behaviour {
public:
    engine::Ref<Label> title;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<Label>> rows;
};

// Registered with no fields of its own. It supplies the event that Counter listens to, and it also
// serves as a component of the wrong type where a reference wants a Label.
class Clicker : public engine::Behaviour {
public:
    engine::Event<> onClick;
};

// Has no member for the path of its button. The "onButton" field of the JSON exists only in the
// registration, which uses it to hook OnClick to an event.
class Counter : public engine::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// A plain struct and not a component. Its members are registered through List, so the JSON writes
// them flat beside "kinds" and not inside an object of their own.
struct ListSettings {
    engine::Ref<engine::Transform> viewport;
    float itemSize = 0;
    engine::Vector2 spacing;
    // Starts at values that none of the expected results share, so a component of the vector left
    // unwritten shows up as 7.
    engine::Vector3 offset{7, 7, 7};
};

class List : public engine::Behaviour {
public:
    ListSettings settings;
    std::vector<std::string> kinds;
};

// Holds a template by name. The name is looked up when an instance is built and not when the JSON
// is registered, so it may name a template that is registered later.
class Spawner : public engine::Behaviour {
public:
    engine::Template shape;
};

// The int16_t base sets the range the reader must check: 40000 is a whole number but exceeds
// 32767, so it is refused. The gap between 1 and 7 is harmless because the JSON gives the number
// itself.
enum class Shade : int16_t { None = 0, Light = 1, Dark = 7 };

// Its fields live on a base class.
class Swatch : public engine::Behaviour {
public:
    Shade shade = Shade::None;
    std::vector<int32_t> steps;
    std::vector<float> weights;
};
// Adds nothing to its base, so registering it proves that member pointers of Swatch work for a
// derived component. It also lets a Swatch pointer be filled from a derived type.
class FramedSwatch : public Swatch {};

// Uses plain pointers where Panel uses Ref. They point into the same instance's tree and own
// nothing.
class Badge : public engine::Behaviour {
public:
    Label* label = nullptr;
    Swatch* swatch = nullptr;
};

// Builds another template while its own instance is being built.
class Nester : public engine::Behaviour {
public:
    // Instantiates in the constructor, so the inner build starts and ends while the outer one is
    // still adding components. "Data/Inner" has to be registered before a template with a Nester
    // is built.
    Nester() : inner(engine::Instantiate("Data/Inner")) {}
    engine::GameObject* inner;
};

// Gives each test a Player, the component types the JSON may name, and a list of the objects to
// destroy at its end.
class TemplateDataTest : public ::testing::Test {
protected:
    // The strings given here are the names the JSON must use. They also appear in the refusal
    // messages the tests look for, such as "Label.size needs a number", so renaming one means
    // changing those expectations.
    void SetUp() override {
        TemplateData::RegisterComponent<Label>("Label")
            .Field("text", &Label::text)
            .Field("size", &Label::size)
            .Field("alpha", &Label::alpha)
            .Field("bold", &Label::bold)
            .Ref("partner", &Label::partner);
        TemplateData::RegisterComponent<Panel>("Panel")
            .Ref("title", &Panel::title)
            .Ref("badge", &Panel::badge)
            .Ref("anchor", &Panel::anchor)
            .Refs("rows", &Panel::rows);
        TemplateData::RegisterComponent<Clicker>("Clicker");
        // "kinds" has to come before Nested, because the calls chained after Nested take members
        // of ListSettings and no longer members of List.
        TemplateData::RegisterComponent<List>("List").Field("kinds", &List::kinds).Nested(&List::settings)
            .Ref("viewport", &ListSettings::viewport)
            .Field("itemSize", &ListSettings::itemSize)
            .Field("spacing", &ListSettings::spacing)
            .Field("offset", &ListSettings::offset);
        TemplateData::RegisterComponent<Spawner>("Spawner").TemplateField("shape", &Spawner::shape);
        // The path in "onButton" must lead to an object with a Clicker. Its onClick is then joined
        // to OnClick of the Counter in the same instance.
        TemplateData::RegisterComponent<Counter>("Counter").Listen("onButton", &Clicker::onClick, &Counter::OnClick);
        // The members are named through Swatch, since a pointer to an inherited member has the
        // base class in its type.
        TemplateData::RegisterComponent<FramedSwatch>("FramedSwatch")
            .Field("shade", &Swatch::shade)
            .Field("steps", &Swatch::steps)
            .Field("weights", &Swatch::weights);
        TemplateData::RegisterComponent<Badge>("Badge").Ptr("label", &Badge::label).Ptr("swatch", &Badge::swatch);
    }
    // Runs before the fixture's members are destroyed, so the objects go while the Player is still
    // alive.
    void TearDown() override {
        for (auto* go : made) engine::DestroyImmediate(go);
    }
    // Builds by name and records the object for TearDown. Tests that get an object in another way
    // push it onto the list themselves.
    engine::GameObject* Make(const std::string& name) {
        made.push_back(engine::Instantiate(name));
        return made.back();
    }
    engine::Player player;  // its end takes the templates and the resolver a test registered
    // Bare pointers that TearDown passes to DestroyImmediate. A test must not destroy a listed
    // object itself, or its pointer would be left dangling here.
    std::vector<engine::GameObject*> made;
};

TEST_F(TemplateDataTest, BuildsTheTreeWithFieldsAndReferences) {
    // Paths start at the root and not at the node that holds the component: the label at
    // Head/Title reaches its partner as "Rows/A". The Panel on the root names nodes that come
    // later in the text, so references can be resolved only once the tree stands.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Card", "root": {
        "components": [{"type": "Panel", "fields": {"title": "Head/Title", "badge": "Badge", "anchor": ".",
                                                   "rows": ["Rows/A", "Rows/B"]}}],
        "children": [
          {"name": "Head", "children": [{"name": "Title", "components": [{"type": "Label",
              "fields": {"text": "Hello", "size": 24, "alpha": 0.5, "bold": true, "partner": "Rows/A"}}]}]},
          {"name": "Badge", "active": false},
          {"name": "Rows", "children": [{"name": "A", "components": [{"type": "Label"}]},
                                        {"name": "B", "components": [{"type": "Label"}]}]}]}}]})");
    EXPECT_EQ(r.registered, std::vector<std::string>{"Data/Card"});
    EXPECT_TRUE(r.errors.empty());
    auto* card = Make("Data/Card");
    auto* panel = card->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->title);
    EXPECT_EQ(panel->title->GetGameObject()->Name(), "Title");
    EXPECT_EQ(panel->title->text, "Hello");
    EXPECT_EQ(panel->title->size, 24);
    EXPECT_FLOAT_EQ(panel->title->alpha, 0.5f);
    EXPECT_TRUE(panel->title->bold);
    // The value 2 means partner was set before Awake ran, although Rows/A comes after Head/Title
    // in the tree.
    EXPECT_EQ(panel->title->awakeSeen, 2);
    ASSERT_TRUE(panel->badge);
    // A node switched off in the JSON is still found by its path.
    EXPECT_FALSE(panel->badge->ActiveSelf());
    // The path "." is the root itself.
    EXPECT_EQ(panel->anchor.Get(), card->GetTransform());
    ASSERT_EQ(panel->rows.size(), 2u);
    EXPECT_EQ(panel->rows[1]->GetGameObject()->Name(), "B");
    EXPECT_EQ(panel->title->partner.Get(), panel->rows[0].Get());
    // Each instance has its own tree.
    auto* second = Make("Data/Card");
    EXPECT_NE(second->GetComponent<Panel>()->title.Get(), panel->title.Get());
}

TEST_F(TemplateDataTest, ABadTemplateIsRefusedWholeAndTheOthersRegister) {
    // The sizes 2.5 and 1e12 share one message: the first has a fraction, the second does not fit
    // in int32_t. The path cases expect the full place of the component and the full path it asked
    // for, so a shortened name would fail them.
    struct Case {
        const char* root;
        const char* reason;
    } cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "unknown component type Nope"},
        {R"({"components": [{"type": "Label", "fields": {"colour": "red"}}]})", "Label has no field colour"},
        {R"({"components": [{"type": "Label", "fields": {"size": "big"}}]})", "Label.size needs a number"},
        {R"({"components": [{"type": "Label", "fields": {"size": 2.5}}]})", "whole number"},
        {R"({"components": [{"type": "Label", "fields": {"size": 1e12}}]})", "whole number"},
        {R"({"components": [{"type": "Label", "fields": {"bold": 1}}]})", "Label.bold needs true or false"},
        {R"({"components": [{"type": "FramedSwatch", "fields": {"shade": 1.5}}]})", "whole number"},
        {R"({"components": [{"type": "FramedSwatch", "fields": {"shade": 40000}}]})", "whole number"},
        {R"({"components": [{"type": "FramedSwatch", "fields": {"steps": [1, 2.5]}}]})", "whole number"},
        {R"({"components": [{"type": "FramedSwatch", "fields": {"steps": "1,2"}}]})", "needs a list of numbers"},
        {R"({"components": [{"type": "Panel", "fields": {"title": "Missing"}}]})", "names \"Missing\", not in the tree"},
        {R"({"components": [{"type": "Panel", "fields": {"rows": "A"}}], "children": [{"name": "A"}]})", "needs a list of paths"},
        // Paths of nested nodes with long names, each named in full.
        {R"({"children": [{"name": "LongContainerName", "children": [{"name": "SecondLongName", "components": [{"type": "Panel",
            "fields": {"title": "LongContainerName/SecondLongNam"}}]}]}]})",
         "LongContainerName/SecondLongName: Panel.title names \"LongContainerName/SecondLongNam\", not in the tree"},
        {R"({"children": [{"name": "FirstLevelNode", "children": [{"name": "SecondLevelNode", "children": [{"name": "ThirdLevel",
            "components": [{"type": "Panel", "fields": {"rows": ["FirstLevelNode/ThirdLevel"]}}]}]}]}]})",
         "FirstLevelNode/SecondLevelNode/ThirdLevel: Panel.rows names \"FirstLevelNode/ThirdLevel\", not in the tree"},
        {R"({"children": [{"components": []}]})", "a child without a name"},
        {R"({"components": {"type": "Label"}})", "\"components\" is not a list"},
        {R"([1, 2])", "not an object"},
    };
    for (const auto& c : cases) {
        // The good template stands after the bad one, so its registration shows that reading goes
        // on past a refusal. It is registered again under the same name in each round and is
        // reported each time.
        const std::string text = std::string(R"({"templates": [{"name": "Data/Bad", "root": )") + c.root +
                                 R"(}, {"name": "Data/Good", "root": {"components": [{"type": "Label"}]}}]})";
        const auto r = TemplateData::RegisterFromJson(text);
        EXPECT_EQ(r.registered, std::vector<std::string>{"Data/Good"}) << c.root;
        // Asserted and not merely expected, because the next lines read errors[0].
        ASSERT_EQ(r.errors.size(), 1u) << c.root;
        EXPECT_NE(r.errors[0].find("Data/Bad refused"), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
        EXPECT_FALSE(engine::Template::IsRegistered("Data/Bad")) << c.root;
    }
    // Covers empty text, text that is not JSON, a "templates" that is not a list, and a list in
    // place of the outer object. Each gives one error for the whole text and registers nothing.
    for (const char* text : {"", "not json", R"({"templates": 3})", R"([])"}) {
        const auto r = TemplateData::RegisterFromJson(text);
        EXPECT_TRUE(r.registered.empty()) << text;
        EXPECT_EQ(r.errors.size(), 1u) << text;
    }
}

// The file is read as its JSON tree reads: members in any order, unknown ones skipped whatever
// they hold, a repeated member taking the later value, a refusal naming its place by the names
// the file gives, wherever they stand.
TEST_F(TemplateDataTest, MembersInAnyOrderUnknownOnesSkippedRepeatedOnesTakeTheLaterValue) {
    // In "Data/Ordered" the fields come before the type and the children before their name, so
    // neither can be judged until its object has been read to the end. The "templates" inside
    // "about" belongs to an unknown member and must not be taken for the real list.
    const auto r = TemplateData::RegisterFromJson(R"({"about": {"templates": [1]}, "templates": [
      {"root": {"children": [{"components": [{"fields": {"text": "early", "bold": true, "text": "late"}, "type": "Label"}],
                              "note": [{"a": [[]]}], "name": "Head"}],
                "components": [{"type": "Panel", "fields": {"title": "Head", "title": "Head"}}]},
       "name": "Data/Ignored", "name": "Data/Ordered"},
      {"name": "Data/Again", "root": {"components": [{"type": "Nope"}]}, "root": {"name": "kept", "active": false,
       "components": [{"type": "Label"}], "components": [{"type": "FramedSwatch", "fields": {"steps": [1], "steps": [2, 3]}}]}},
      {"name": "Data/LateName", "root": {"children": [{"children": [{"components": [{"type": "Label", "fields": {"size": [1, "x"]}}],
                                                                     "name": "Inner"}], "name": "Outer"}]}},
      {"name": "Data/LateType", "root": {"components": [{"fields": {"weights": {}}, "type": "FramedSwatch"}]}},
      {"name": "Data/NoType", "root": {"components": [{"fields": {}}]}},
      "not a template", {"root": {}}, {"name": "", "root": {}}]})");
    // "Data/Again" registers although its first root names an unknown type: the second root
    // replaces it, and the replaced one causes no error. "Data/Ignored" is absent because the
    // later name wins.
    EXPECT_EQ(r.registered, (std::vector<std::string>{"Data/Ordered", "Data/Again"}));
    // Listed in the order of the templates in the file, since the loop below compares by index.
    // Outer/Inner is named in full even though both names follow the contents they belong to.
    const std::vector<std::string> reasons = {
        "Data/LateName refused: Outer/Inner: Label.size mixes numbers with others",
        "Data/LateType refused: root: FramedSwatch.weights has a value of no known kind",
        "Data/NoType refused: root: a component without a \"type\"",
        "a template without a name",  // a string, no name, an empty name
        "a template without a name",
        "a template without a name",
    };
    // The loop below indexes errors by the position of each reason, so the counts must agree
    // first.
    ASSERT_EQ(r.errors.size(), reasons.size());
    for (size_t i = 0; i < reasons.size(); ++i) EXPECT_NE(r.errors[i].find(reasons[i]), std::string::npos) << r.errors[i];

    auto* ordered = Make("Data/Ordered");
    auto* label = ordered->GetTransform()->Find("Head")->GetGameObject()->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "late");
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(ordered->GetComponent<Panel>()->title.Get(), label);
    auto* again = Make("Data/Again");
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(again->GetComponent<Label>(), nullptr);  // the later components replace the earlier
    ASSERT_NE(again->GetComponent<FramedSwatch>(), nullptr);
    // The later list replaces the earlier one and is not appended to it, which would have given 1,
    // 2, 3.
    EXPECT_EQ(again->GetComponent<FramedSwatch>()->steps, (std::vector<int32_t>{2, 3}));
}

TEST_F(TemplateDataTest, AListenerFieldHooksTheHandlerOfEachInstanceToItsOwnEvent) {
    // The first template is sound. The second names a node that exists but has no Clicker, the
    // third a node that does not exist, and the two refusals have different reasons.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Clicks", "root": {
        "components": [{"type": "Counter", "fields": {"onButton": "Button"}}],
        "children": [{"name": "Button", "components": [{"type": "Clicker"}]}, {"name": "Plain"}]}},
      {"name": "Data/NoClicker", "root": {"components": [{"type": "Counter", "fields": {"onButton": "Plain"}}],
                                          "children": [{"name": "Plain"}]}},
      {"name": "Data/Nowhere", "root": {"components": [{"type": "Counter", "fields": {"onButton": "Gone"}}]}}]})");
    EXPECT_EQ(r.registered, (std::vector<std::string>{"Data/Clicks"}));
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("names \"Plain\", which holds none of its type"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("names \"Gone\", not in the tree"), std::string::npos) << r.errors[1];

    auto* first = Make("Data/Clicks");
    auto* second = Make("Data/Clicks");
    auto* button = first->GetTransform()->Find("Button")->GetGameObject()->GetComponent<Clicker>();
    // Two clicks on the first instance must give it 2 and leave the second at 0. A handler joined
    // to another instance's event would change one of these counts.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(first->GetComponent<Counter>()->clicks, 2);
    EXPECT_EQ(second->GetComponent<Counter>()->clicks, 0);
}

TEST_F(TemplateDataTest, AnInstanceBuiltWhileAnotherIsBuiltLeavesTheOthersFieldsAlone) {
    // Registered here and not in SetUp, since no other test builds a Nester.
    TemplateData::RegisterComponent<Nester>("Nester");
    // The labels stand on both sides of the nested build: "First" would show fields overwritten by
    // it, and "Last" would show the outer build going on with the inner one's values. All three
    // labels differ in text and size, so a mix-up can be told apart.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [
      {"name": "Data/Inner", "root": {"components": [{"type": "Label", "fields": {"text": "inner", "size": 3}}]}},
      {"name": "Data/Outer", "root": {"children": [
        {"name": "First", "components": [{"type": "Label", "fields": {"text": "before", "size": 1}}]},
        {"name": "Nest", "components": [{"type": "Nester"}]},
        {"name": "Last", "components": [{"type": "Label", "fields": {"text": "after", "size": 2}}]}]}}]})");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // The second round shows that nothing left over from the first nested build affects the next
    // one.
    for (int round = 0; round < 2; ++round) {
        auto* outer = Make("Data/Outer");
        auto* first = outer->GetTransform()->Find("First")->GetGameObject()->GetComponent<Label>();
        auto* last = outer->GetTransform()->Find("Last")->GetGameObject()->GetComponent<Label>();
        auto* nester = outer->GetComponentInChildren<Nester>();
        ASSERT_TRUE(first && last && nester && nester->inner);
        // The inner object was built on its own, with no parent given, so destroying the outer one
        // does not cover it and it has to be listed separately.
        made.push_back(nester->inner);
        EXPECT_EQ(first->text, "before");
        EXPECT_EQ(first->size, 1);
        EXPECT_EQ(last->text, "after");
        EXPECT_EQ(last->size, 2);
        EXPECT_EQ(nester->inner->GetComponent<Label>()->text, "inner");
        EXPECT_EQ(nester->inner->GetComponent<Label>()->size, 3);
    }
}

TEST_F(TemplateDataTest, ATemplateFieldTakesATemplateRegisteredByTheTimeAnInstanceIsBuilt) {
    // An unknown template name passes registration, because it may be registered later. An empty
    // one is refused at once, as no later registration could make it a name.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [
      {"name": "Data/Spawner", "root": {"components": [{"type": "Spawner", "fields": {"shape": "Data/LateShape"}}]}},
      {"name": "Data/Unnamed", "root": {"components": [{"type": "Spawner", "fields": {"shape": ""}}]}}]})");
    EXPECT_EQ(r.registered, std::vector<std::string>{"Data/Spawner"});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("Spawner.shape needs a template name"), std::string::npos) << r.errors[0];

    // Not registered yet: the instance builds without it.
    EXPECT_FALSE(Make("Data/Spawner")->GetComponent<Spawner>()->shape.IsValid());
    // Registered after "Data/Spawner" but before the second instance. That instance gets a valid
    // shape with no need to register the spawner's JSON again.
    engine::Template::Register("Data/LateShape", [](engine::GameObject&) {});
    // The reference stays good because the instance is kept in made until TearDown.
    const auto& shape = Make("Data/Spawner")->GetComponent<Spawner>()->shape;
    ASSERT_TRUE(shape.IsValid());
    EXPECT_EQ(shape.Name(), "Data/LateShape");
}

// Registration succeeds here and the fault appears only while building. It goes to the log, the
// instance is still returned, and the label beside the failing Spawner keeps its text.
TEST_F(TemplateDataTest, AFieldThatFailsWhenAnInstanceIsBuiltIsLoggedWithItsPlace) {
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [
      {"name": "Data/RootSpawner", "root": {"components": [{"type": "Spawner", "fields": {"shape": "Data/Missing"}}]}},
      {"name": "Data/DeepSpawner", "root": {"children": [{"name": "Arm", "children": [{"name": "Hand",
          "components": [{"type": "Label", "fields": {"text": "kept"}}, {"type": "Spawner", "fields": {"shape": "Data/Missing"}}]}]}]}}]})");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // The expected line gives the template, then the place in the tree, then the field. The top
    // node is written as "root" and a deeper one by its path, such as Arm/Hand.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"Data/RootSpawner", "template data: Data/RootSpawner, root: Spawner.shape needs a registered template \"Data/Missing\""},
        {"Data/DeepSpawner", "template data: Data/DeepSpawner, Arm/Hand: Spawner.shape needs a registered template \"Data/Missing\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 2; ++round) {  // each instance logs its own failure
            // Opened anew in each round, so the count of 1 belongs to a single instance and does
            // not add up over the rounds.
            engine::LogCapture capture;
            Make(c.name);
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
            EXPECT_TRUE(capture.Contains(c.line));
        }
    }
    // The other fields of the instance are still set.
    EXPECT_EQ(made.back()->GetTransform()->Find("Arm/Hand")->GetGameObject()->GetComponent<Label>()->text, "kept");
}

TEST_F(TemplateDataTest, NestedSettingsAndStringListsAreSetOnEachInstance) {
    // "viewport", "itemSize" and "spacing" are members of the nested struct but stand at the same
    // level as "kinds". The other three templates each break one rule: a string where a list is
    // due, a number too many, and a list of mixed kinds.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [
      {"name": "Data/List", "root": {"components": [{"type": "List", "fields": {"kinds": ["a", "b"], "viewport": "View", "itemSize": 464,
                                                                                 "spacing": [4, 2.5]}}],
                                     "children": [{"name": "View"}]}},
      {"name": "Data/BadKinds", "root": {"components": [{"type": "List", "fields": {"kinds": "a"}}]}},
      {"name": "Data/BadSpacing", "root": {"components": [{"type": "List", "fields": {"spacing": [1, 2, 3]}}]}},
      {"name": "Data/MixedSpacing", "root": {"components": [{"type": "List", "fields": {"spacing": [1, "2"]}}]}}]})");
    EXPECT_EQ(r.registered, std::vector<std::string>{"Data/List"});
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[0].find("List.kinds needs a list of strings"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("List.spacing needs two numbers"), std::string::npos) << r.errors[1];
    EXPECT_NE(r.errors[2].find("List.spacing mixes numbers"), std::string::npos) << r.errors[2];
    auto* go = Make("Data/List");
    auto* list = go->GetComponent<List>();
    EXPECT_EQ(list->kinds, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(list->settings.itemSize, 464);
    // The reference inside the nested struct resolves to the transform of this instance's own
    // child.
    EXPECT_EQ(list->settings.viewport.Get(), go->GetTransform()->Find("View"));
    EXPECT_FLOAT_EQ(list->settings.spacing.x, 4);
    EXPECT_FLOAT_EQ(list->settings.spacing.y, 2.5f);
}

TEST_F(TemplateDataTest, AThreeVectorTakesExactlyThreeNumbers) {
    struct Case {
        const char* value;
        const char* error;  // none: the template registers
    };
    // A list made up wholly of strings is reported as needing three numbers, unlike a mixed list,
    // which has a message of its own. A single number is not spread over the three components.
    const Case cases[] = {
        {"[0.5, -2, 9]", nullptr},
        {"[1, 2]", "List.offset needs three numbers"},
        {"[1, 2, 3, 4]", "List.offset needs three numbers"},
        {"3", "List.offset needs three numbers"},
        {"[\"1\", \"2\", \"3\"]", "List.offset needs three numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is pasted in as raw JSON, so a case can hold any kind of value. The text after
        // it closes the fields, the component, its list, the root, the template, the template list
        // and the file.
        const auto r = TemplateData::RegisterFromJson(std::string(R"({"templates": [{"name": "Data/Offset", "root": {"components": [
            {"type": "List", "fields": {"offset": )") + c.value + "}}]}}]}");
        if (c.error) {
            ASSERT_EQ(r.errors.size(), 1u);
            EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
            // A refused case has registered no template of its own to build.
            continue;
        }
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        const auto& offset = Make("Data/Offset")->GetComponent<List>()->settings.offset;
        EXPECT_FLOAT_EQ(offset.x, 0.5f);
        EXPECT_FLOAT_EQ(offset.y, -2);
        EXPECT_FLOAT_EQ(offset.z, 9);
    }
}

TEST_F(TemplateDataTest, ATreeDeeperThanTheLimitIsRefusedNotOverflowed) {
    // A chain of `levels` children below the root.
    auto chain = [](int levels) {
        // Each level adds one opening piece and one closing piece. The closing pieces are all
        // alike, so appending them in the same order as the opening ones still nests correctly.
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return std::string(R"({"templates": [{"name": "Data/Deep", "root": {"children": [)") + open + R"({"name": "leaf"})" +
               close + "]}}]}";
    };
    // The leaf lies one below the last "n", so `levels` nodes give a depth of levels + 1. With a
    // limit of 128, 127 levels put the leaf at depth 128, the deepest that is accepted.
    const auto atLimit = TemplateData::RegisterFromJson(chain(TemplateData::kMaxDepth - 1));
    EXPECT_EQ(atLimit.registered, std::vector<std::string>{"Data/Deep"});
    auto* root = Make("Data/Deep");
    auto* t = root->GetTransform();
    // Counts the steps from the root down the first children, so the root itself is depth 0.
    int depth = 0;
    while (t->ChildCount() > 0) t = t->GetChild(0), ++depth;
    EXPECT_EQ(depth, TemplateData::kMaxDepth);
    EXPECT_EQ(t->GetGameObject()->Name(), "leaf");

    // The first value is one level past the limit, with the leaf at depth 129. The second, at
    // 50000, could exhaust the call stack of a reader that recursed for each level with no bound.
    for (int levels : {TemplateData::kMaxDepth, 50000}) {
        const auto r = TemplateData::RegisterFromJson(chain(levels));
        // Looks at the result and not at IsRegistered, because "Data/Deep" was already registered
        // above by the chain that fits.
        EXPECT_TRUE(r.registered.empty()) << levels;
        ASSERT_EQ(r.errors.size(), 1u) << levels;
        EXPECT_NE(r.errors[0].find("deeper than 128 levels"), std::string::npos) << r.errors[0];
    }
}

TEST_F(TemplateDataTest, AReferenceToAnObjectWithoutTheTypeIsRefused) {
    // In the "rows" case A holds a Label and B does not, so one wrong element is enough to refuse
    // the template. The Badge cases show that plain pointers are checked like references: type,
    // presence, and a path given as a string.
    struct Case {
        const char* root;
        const char* reason;
    } cases[] = {
        {R"({"components": [{"type": "Panel", "fields": {"title": "Plain"}}], "children": [{"name": "Plain"}]})",
         "Panel.title names \"Plain\", which holds none of its type"},
        {R"({"components": [{"type": "Panel", "fields": {"rows": ["A", "B"]}}],
             "children": [{"name": "A", "components": [{"type": "Label"}]}, {"name": "B", "components": [{"type": "Clicker"}]}]})",
         "Panel.rows names \"B\", which holds none of its type"},
        {R"({"components": [{"type": "Badge", "fields": {"label": "."}}]})", "Badge.label names \".\", which holds none"},
        {R"({"components": [{"type": "Badge", "fields": {"label": "Gone"}}]})", "Badge.label names \"Gone\", not in the tree"},
        {R"({"components": [{"type": "Badge", "fields": {"label": 3}}]})", "Badge.label needs a path"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"templates": [{"name": "Data/Loose", "root": )") + c.root + "}]}";
        const auto r = TemplateData::RegisterFromJson(text);
        EXPECT_TRUE(r.registered.empty()) << c.root;
        ASSERT_EQ(r.errors.size(), 1u) << c.root;
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
        EXPECT_FALSE(engine::Template::IsRegistered("Data/Loose")) << c.root;
    }
}

// A type name registered again for another component type is checked as that type from then on.
TEST_F(TemplateDataTest, AReferenceIsCheckedAgainstTheTypeRegisteredNow) {
    // The same text is used in all rounds. Only what "Shape" stands for changes, so a different
    // outcome can come only from the registration.
    const char* text = R"({"templates": [{"name": "Data/Swapped", "root": {
        "components": [{"type": "Panel", "fields": {"title": "Part"}}],
        "children": [{"name": "Part", "components": [{"type": "Shape"}]}]}}]})";
    // Each entry pairs the expected outcome with the registration that causes it. Label and
    // Clicker alternate, so an answer remembered from an earlier round would be wrong in the next
    // one.
    const std::pair<bool, std::function<void()>> rounds[] = {
        {false, [] { TemplateData::RegisterComponent<Clicker>("Shape"); }},
        {true, [] { TemplateData::RegisterComponent<Label>("Shape"); }},
        {false, [] { TemplateData::RegisterComponent<Clicker>("Shape"); }},
        {true, [] { TemplateData::RegisterComponent<Label>("Shape"); }},
    };
    for (const auto& [taken, registerShape] : rounds) {
        registerShape();
        const auto r = TemplateData::RegisterFromJson(text);
        EXPECT_EQ(r.registered.size(), taken ? 1u : 0u) << (r.errors.empty() ? "" : r.errors[0]);
        // A round with Clicker as "Shape" is refused, since Panel.title needs a Label, and so
        // there is nothing new to build.
        if (!taken) continue;
        auto* panel = Make("Data/Swapped")->GetComponent<Panel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->title);
    }
}

TEST_F(TemplateDataTest, APlainPointerTakesTheComponentOfItsOwnInstanceOrOfADerivedType) {
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Badge", "root": {
        "components": [{"type": "Badge", "fields": {"label": "Caption", "swatch": "Framed"}}],
        "children": [{"name": "Caption", "components": [{"type": "Label", "fields": {"text": "hi"}}]},
                     {"name": "Framed", "components": [{"type": "FramedSwatch"}]}]}}]})");
    // The message reads errors[0] only if there is one, because the registered list could differ
    // with no error reported.
    ASSERT_EQ(r.registered, std::vector<std::string>{"Data/Badge"}) << (r.errors.empty() ? "" : r.errors[0]);
    auto* first = Make("Data/Badge");
    auto* second = Make("Data/Badge");
    auto* badge = first->GetComponent<Badge>();
    ASSERT_TRUE(badge->label && badge->swatch);
    EXPECT_EQ(badge->label, first->GetTransform()->Find("Caption")->GetGameObject()->GetComponent<Label>());
    EXPECT_EQ(badge->label->text, "hi");
    // The Swatch pointer must equal the address of the FramedSwatch on that node, so a derived
    // component satisfies a pointer to its base.
    EXPECT_EQ(badge->swatch, first->GetTransform()->Find("Framed")->GetGameObject()->GetComponent<FramedSwatch>());
    // A second instance points at its own label. A pointer shared through the template would be
    // equal here.
    EXPECT_NE(second->GetComponent<Badge>()->label, badge->label);
}

TEST_F(TemplateDataTest, TheResolverIsAskedOnceForAMissingNameAndCodeRegistrationsComeFirst) {
    // Records each name the resolver is asked for, in order. The resolver holds it by reference
    // and stays set until the fixture's Player ends, so nothing after the test body may look up a
    // missing name.
    std::vector<std::string> asked;
    engine::Template::SetResolver([&](std::string_view name) {
        asked.emplace_back(name);
        if (name != "Data/Lazy") return false;
        // The resolver registers the template itself during the lookup and returns whether that
        // worked. The caller then finds the name as if it had been there before.
        return !TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Lazy", "root": {"components": [{"type": "Label",
                                                  "fields": {"text": "from data"}}]}}]})")
                    .registered.empty();
    });
    engine::Template::Register("Data/Coded", [](engine::GameObject& root) { root.AddComponent<Label>()->text = "from code"; });
    EXPECT_EQ(Make("Data/Coded")->GetComponent<Label>()->text, "from code");
    EXPECT_EQ(Make("Data/Lazy")->GetComponent<Label>()->text, "from data");
    EXPECT_TRUE(engine::Template::IsRegistered("Data/Lazy"));
    // The first question about "Data/Absent" reaches the resolver and gets false. The second, and
    // the Get below, must be answered from that first refusal.
    EXPECT_FALSE(engine::Template::IsRegistered("Data/Absent"));
    EXPECT_FALSE(engine::Template::IsRegistered("Data/Absent"));
    EXPECT_THROW(engine::Template::Get("Data/Absent"), engine::KeyNotFoundException);
    // "Data/Coded" is missing from the list because a registered name never reaches the resolver.
    // "Data/Absent" was looked up three times but appears once.
    EXPECT_EQ(asked, (std::vector<std::string>{"Data/Lazy", "Data/Absent"}));
}

TEST_F(TemplateDataTest, EnumerationsNumberListsAndMembersOfABaseAreSet) {
    // The enumeration is written as its number, so 7 becomes Shade::Dark. The same form of list
    // fills both whole numbers and fractions, according to the member's element type.
    const auto r = TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Swatch", "root": {"components": [
        {"type": "FramedSwatch", "fields": {"shade": 7, "steps": [0, 40, -80], "weights": [0.5, 2]}}]}}]})");
    ASSERT_EQ(r.registered, std::vector<std::string>{"Data/Swatch"}) << (r.errors.empty() ? "" : r.errors[0]);
    auto* swatch = Make("Data/Swatch")->GetComponent<FramedSwatch>();
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->shade, Shade::Dark);
    EXPECT_EQ(swatch->steps, (std::vector<int32_t>{0, 40, -80}));
    EXPECT_EQ(swatch->weights, (std::vector<float>{0.5f, 2.0f}));
}

TEST_F(TemplateDataTest, AnUnregisteredNameIsResolvedAgainAndHeldTemplatesStillBuild) {
    std::vector<std::string> asked;
    engine::Template::SetResolver([&](std::string_view name) {
        asked.emplace_back(name);
        return !TemplateData::RegisterFromJson(R"({"templates": [{"name": "Data/Stand", "root": {"components": [{"type": "Label",
                                                  "fields": {"text": "from data"}}]}}]})")
                    .registered.empty();
    });
    engine::Template::Register("Data/Stand", [](engine::GameObject& root) { root.AddComponent<Label>()->text = "stand-in"; });
    // Taken while the code registration is in force. The handle keeps that way of building even
    // after the name has been removed and registered again.
    const engine::Template held = engine::Template::Get("Data/Stand");
    // Returns true for the call that removes the name and false once it is gone.
    EXPECT_TRUE(engine::UnregisterTemplate("Data/Stand"));
    EXPECT_FALSE(engine::UnregisterTemplate("Data/Stand"));
    // Neither Get on a registered name nor removing a name, even one already removed, asks the
    // resolver.
    EXPECT_TRUE(asked.empty());
    // The lookup by name now finds nothing, so the resolver supplies the JSON version. The text of
    // the label shows which of the two built the object.
    EXPECT_EQ(Make("Data/Stand")->GetComponent<Label>()->text, "from data");
    EXPECT_EQ(asked, std::vector<std::string>{"Data/Stand"});
    // Built from the handle and not by name, so it bypasses Make and is listed by hand.
    made.push_back(engine::Instantiate(held));
    EXPECT_EQ(made.back()->GetComponent<Label>()->text, "stand-in");
}

}  // namespace

namespace {

// The template reader's fuzz loop: each input registered and built under a Player of its own.
// What one input registers ends with its Player, so the heap stays flat over any number of them.
TEST(TemplateDataMemoryTest, TemplatesOfEachPlayerDoNotAccumulate) {
    // Runs one input from start to end. The tree has names but no components, so no component type
    // has to be registered first.
    auto round = [](int i) {
        // Declared first so that it is destroyed last, after the result and the strings. Its end
        // is what removes the template registered below.
        const engine::Player player;
        const std::string name = "Data/Round" + std::to_string(i);  // a new name each time
        std::string json = R"({"templates": [{"name": ")" + name + R"(", "root": {"children": [)";
        // Writes a comma before each child but the first. The padding makes names of 54 or 55
        // characters, too long for the usual inline buffer of std::string, so names that were kept
        // would show in the heap figure.
        for (int c = 0; c < 16; ++c) json += (c ? "," : "") + std::string(R"({"name": "Child)") + std::to_string(c) + std::string(48, 'x') + "\"}";
        json += "]}}]}";
        const auto r = TemplateData::RegisterFromJson(json);
        // A failed ASSERT returns only from this lambda, and the loops outside go on with the next
        // input.
        ASSERT_EQ(r.registered, std::vector<std::string>{name}) << (r.errors.empty() ? "" : r.errors[0]);
        // The instance goes before the Player that it was built under.
        engine::DestroyImmediate(engine::Instantiate(engine::Template::Get(name)));
    };
    for (int i = 0; i < 200; ++i) round(i);  // allocator and caches warm
    // Counts the bytes in allocated blocks, so memory that has been freed but is still held by the
    // allocator does not count as growth.
    const size_t before = mallinfo2().uordblks;
    // Continues the numbering at 200, so none of the measured names was used in the warm-up and
    // each registration is a new one.
    for (int i = 200; i < 2200; ++i) round(i);
    // The allowance of 65536 bytes over 2000 inputs is about 32 bytes for each, so even one small
    // block kept per input would exceed it: 2000 times 33 is 66000. The unsigned difference in the
    // message is printed only when after is the larger.
    const size_t after = mallinfo2().uordblks;
    // Kept, the 2000 templates would hold well over a megabyte.
    EXPECT_LT(after, before + 64 * 1024) << "heap in use grew by " << (after - before) << " bytes over 2000 inputs";
}

}  // namespace
