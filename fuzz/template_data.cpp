// Text into the template-data reader: every template is registered or refused with a reason, and
// a registered one builds, with its references resolved inside its own tree, and tears down with
// the Player it was registered under.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A component with every kind of field the reader can set.
class Probe : public engine::Behaviour {
public:
    std::string label;
    int count = 0;
    float scale = 0;
    // Narrower than the numbers a text can hold: a value such as 300 does not fit its 0 to 255
    // range, so the reader's handling of range gets exercised.
    uint8_t small = 0;
    bool on = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::ui::Text> text;
    std::vector<engine::Ref<engine::GameObject>> items;
    // Names another template instead of an object in the tree, so it is checked against the
    // registry and not with Holds.
    engine::Template shape;
    engine::Vector2 offset;
    std::vector<std::string> names;
    // A struct inside the component: its two fields are registered after the Nested call, through
    // pointers to members of Settings.
    struct Settings {
        engine::Ref<engine::GameObject> holder;
        float size = 0;
    } settings;
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// The source of the event that Probe listens to. As it is a component of its own, the listener has
// to be bound from one component to another.
class Clicker : public engine::Behaviour {
public:
    engine::Event<> onClick;
};

// The tree under `root` holds `go`.
bool Holds(engine::GameObject* root, engine::GameObject* go) { return go->GetTransform()->IsChildOf(root->GetTransform()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Component types are registered once per process and before the first text is read, since the
    // texts refer to them by these names.
    static const bool ready = [] {
        engine::Log::SetConsole(false);
        using engine::TemplateData;
        TemplateData::RegisterComponent<engine::Transform>("Transform");
        TemplateData::RegisterComponent<engine::ui::RectTransform>("RectTransform");
        TemplateData::RegisterComponent<engine::ui::Text>("Text").Field("text", &engine::ui::Text::text);
        TemplateData::RegisterComponent<engine::ui::CanvasGroup>("CanvasGroup").Field("alpha", &engine::ui::CanvasGroup::alpha);
        TemplateData::RegisterComponent<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("scale", &Probe::scale)
            .Field("small", &Probe::small)
            .Field("on", &Probe::on)
            .Ref("target", &Probe::target)
            .Ref("anchor", &Probe::anchor)
            .Ref("text", &Probe::text)
            .Refs("items", &Probe::items)
            .TemplateField("shape", &Probe::shape)
            .Field("offset", &Probe::offset)
            .Field("names", &Probe::names)
            .Listen("onClick", &Clicker::onClick, &Probe::OnClick)
            .Nested(&Probe::settings)
            .Ref("holder", &Probe::Settings::holder)
            .Field("size", &Probe::Settings::size);
        TemplateData::RegisterComponent<Clicker>("Clicker");
        return true;
    }();
    (void)ready;
    const engine::Player player;  // each input's templates end with it, so memory stays flat
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = engine::TemplateData::RegisterFromJson(text);
    // A text may end with neither a template nor an error only if it contains the word
    // "templates", which can stand over an empty collection. Any other text has to be refused with
    // a reason.
    if (result.registered.empty() && result.errors.empty() && text.find("templates") == std::string_view::npos) __builtin_trap();
    for (const auto& name : result.registered) {
        if (!engine::Template::IsRegistered(name)) __builtin_trap();
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(name));
        // Being listed as registered is a promise that the template can be built, so a null object
        // here is a failure.
        if (!go) __builtin_trap();
        for (auto* p : go->GetComponentsInChildren<Probe>(true)) {
            // Brings the single references down to game objects, taking the owner for the
            // component ones. An empty reference is allowed, but one that is set must point inside
            // this instance and not into another tree or the template itself.
            for (auto* ref : {p->target.Get(), p->settings.holder.Get(), p->text ? p->text->GetGameObject() : nullptr, p->anchor ? p->anchor->GetGameObject() : nullptr})
                if (ref && !Holds(go, ref)) __builtin_trap();
            // Stricter than the single references: an empty entry in the list is a failure too.
            for (const auto& item : p->items)
                if (!item || !Holds(go, item.Get())) __builtin_trap();
            // The whole text has been read by now, so a shape may name a template that stands
            // later in the same text.
            if (p->shape.IsValid() && !engine::Template::IsRegistered(p->shape.Name())) __builtin_trap();
        }
        // Fired while the tree is still alive, so that a listener bound to a wrong or missing
        // Probe shows up here.
        for (auto* c : go->GetComponentsInChildren<Clicker>(true)) c->onClick.Invoke();
        // Removed at once, as no frame is ticked here that could carry out a delayed destruction.
        engine::DestroyImmediate(go);
    }
    return 0;
}
