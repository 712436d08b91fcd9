#include "engine/assets/TemplateData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

struct FieldDesc {
    std::string name;
    TemplateData::Value value;
};
struct ComponentDesc {
    std::string type;
    std::vector<FieldDesc> fields;
};
struct NodeDesc {
    std::string name;
    std::string_view path;  // under the template's root, "" for the root: where a failed field is named
    bool active = true;
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
};
// A template's tree and the text its nodes' paths view.
struct TreeDesc {
    NodeDesc root;
    std::string paths;
    size_t nodes = 1;
};

// The length of the paths of the nodes under a node whose path is `length` long.
size_t PathsLength(const NodeDesc& node, size_t length) {
    size_t total = 0;
    for (const auto& child : node.children) {
        const size_t own = (length == 0 ? 0 : length + 1) + child.name.size();
        total += own + PathsLength(child, own);
    }
    return total;
}

// Sets the paths of the nodes under `node` (whose own path is set) as views of `paths`, which is
// reserved for all of them so that the views stay put.
void SetPaths(NodeDesc& node, std::string& paths) {
    for (auto& child : node.children) {
        const size_t at = paths.size();
        if (!node.path.empty()) paths.append(node.path).push_back('/');
        paths.append(child.name);
        child.path = std::string_view(paths.data() + at, paths.size() - at);
        SetPaths(child, paths);
    }
}

const char* KindName(TemplateData::Expect e) {
    switch (e) {
        case TemplateData::Expect::String: return "a string";
        case TemplateData::Expect::Number: return "a number";
        case TemplateData::Expect::Bool: return "true or false";
        case TemplateData::Expect::Path: return "a path";
        case TemplateData::Expect::PathList: return "a list of paths";
        case TemplateData::Expect::StringList: return "a list of strings";
        case TemplateData::Expect::Vector2: return "two numbers";
        case TemplateData::Expect::Vector3: return "three numbers";
        case TemplateData::Expect::NumberList: return "a list of numbers";
    }
    return "a value";
}

// The template file read straight into node descriptions, without a JSON tree in between. It
// takes and refuses what the file's tree would give: members it does not know are skipped, a
// repeated member takes the later value, and text that is not JSON yields nothing. A template's
// first refusal is kept with the child indices of the node it names (the names may come later).
class FileReader {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    struct Entry {
        bool object = false;
        bool named = false;  // "name" is a non-empty string
        std::string name;
        bool hasRoot = false;
        std::shared_ptr<TreeDesc> tree;
        bool failed = false;
        std::vector<size_t> failedAt;  // child indices from the root down to the node named
        std::string failure;           // without its place
    };

    // Strings are copied out of the parser's token buffer, never moved: it keeps its room for the
    // next token, and each copy is one allocation of the right size.
    FileReader() { stack_.reserve(64); }
    // False where the text is not JSON or holds no list "templates".
    bool Read(std::string_view text) { return nlohmann::json::sax_parse(text, this) && templates_; }
    std::vector<Entry>& Entries() { return entries_; }
    // "root" or the path of the node a refusal names.
    static std::string Place(const Entry& e) {
        if (e.failedAt.empty() || !e.tree) return "root";
        std::string path;
        const NodeDesc* node = &e.tree->root;
        for (size_t i : e.failedAt) {
            if (i >= node->children.size()) break;
            node = &node->children[i];
            if (!path.empty()) path += '/';
            path += node->name;
        }
        return path;
    }

    bool null() { return Scalar(Kind::Other); }
    bool boolean(bool v) {
        flag_ = v;
        return Scalar(Kind::Bool);
    }
    bool number_integer(number_integer_t v) { return Number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) { return Number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) { return Number(v); }
    bool string(string_t& v) {
        text_ = &v;
        return Scalar(Kind::String);
    }
    bool binary(binary_t&) { return Scalar(Kind::Other); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool key(string_t& k) {
        stack_.back().key.assign(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error&) {
        templates_ = false;
        entries_.clear();
        return false;
    }

private:
    // The room a list takes at its first item: most lists of a template (points, colours, the
    // components and fields of a node, its children) hold up to four.
    static constexpr size_t kFirstRoom = 4;
    enum class Kind { String, Bool, Number, Other };
    enum class Is { Skip, Doc, Templates, Entry, Node, Components, Component, Fields, List, Children };
    struct Frame {
        explicit Frame(Is kind) : is(kind) {}
        Is is;
        std::string key;            // objects: the member whose value comes next
        NodeDesc* node = nullptr;   // Node and below: the node read
        size_t index = 0;           // Node: its place among its parent's children
        int depth = 0;              // Node: levels below the root
        bool named = false;         // Node: "name" is a non-empty string
        ComponentDesc* component = nullptr;
        bool typed = false, fieldsBad = false;  // Component
        std::string fieldFailure;               // Component: its first field refused, with the field
        FieldDesc* field = nullptr;             // List
        bool decided = false;                   // List: its first item set the kind
    };

    Entry& CurrentEntry() { return entries_.back(); }
    // The first refusal of the current template, naming the Node frame at `nodeFrame`.
    void Fail(size_t nodeFrame, std::string why) {
        Entry& e = CurrentEntry();
        if (e.failed) return;
        e.failed = true;
        e.failure = std::move(why);
        for (size_t i = 0; i <= nodeFrame && i < stack_.size(); ++i)
            if (stack_[i].is == Is::Node && stack_[i].depth > 0) e.failedAt.push_back(stack_[i].index);
    }
    // The Node frame at or below the top.
    size_t NodeFrame() const {
        for (size_t i = stack_.size(); i-- > 0;)
            if (stack_[i].is == Is::Node) return i;
        return 0;
    }
    void FailField(std::string why) {
        Frame& c = stack_[ComponentFrame()];
        if (c.fieldFailure.empty()) c.fieldFailure = std::move(why);
    }
    size_t ComponentFrame() const {
        for (size_t i = stack_.size(); i-- > 0;)
            if (stack_[i].is == Is::Component) return i;
        return 0;
    }
    FieldDesc& Field(Frame& fields) {
        ComponentDesc& c = *stack_[ComponentFrame()].component;
        for (auto& f : c.fields)
            if (f.name == fields.key) {
                f.value = {};
                return f;
            }
        if (c.fields.empty()) c.fields.reserve(kFirstRoom);
        c.fields.push_back({std::move(fields.key), {}});
        return c.fields.back();
    }
    bool Number(double v) {
        number_ = v;
        return Scalar(Kind::Number);
    }
    void Push(Frame f) { stack_.push_back(std::move(f)); }
    void Skip() { Push(Frame(Is::Skip)); }

    // A value that is neither object nor list, where the top frame expects one.
    bool Scalar(Kind kind) {
        if (stack_.empty()) return true;  // a document that is not an object
        Frame& top = stack_.back();
        using VKind = TemplateData::Value::Kind;
        switch (top.is) {
            case Is::Skip: break;
            case Is::Doc:
                if (top.key == "templates") {
                    templates_ = false;
                    entries_.clear();
                }
                break;
            case Is::Templates: entries_.emplace_back(); break;
            case Is::Entry:
                if (top.key == "name") {
                    Entry& e = CurrentEntry();
                    e.named = kind == Kind::String && !text_->empty();
                    if (kind == Kind::String) e.name.assign(*text_);
                } else if (top.key == "root") {
                    NewRoot();
                    Fail(0, "not an object");
                }
                break;
            case Is::Node:
                if (top.key == "name") {
                    top.named = kind == Kind::String && !text_->empty();
                    if (kind == Kind::String)
                        top.node->name.assign(*text_);
                    else if (top.depth == 0)
                        Fail(stack_.size() - 1, "\"name\" is not a string");
                } else if (top.key == "active") {
                    if (kind == Kind::Bool)
                        top.node->active = flag_;
                    else
                        Fail(stack_.size() - 1, "\"active\" is not true or false");
                } else if (top.key == "components") {
                    Fail(stack_.size() - 1, "\"components\" is not a list");
                } else if (top.key == "children") {
                    Fail(stack_.size() - 1, "\"children\" is not a list");
                }
                break;
            case Is::Components: Fail(NodeFrame(), "a component without a \"type\""); break;
            case Is::Component:
                if (top.key == "type") {
                    top.typed = kind == Kind::String;
                    if (top.typed) top.component->type.assign(*text_);
                } else if (top.key == "fields") {
                    top.fieldsBad = true;
                }
                break;
            case Is::Fields: {
                FieldDesc& f = Field(top);
                if (kind == Kind::String) {
                    f.value.kind = VKind::String;
                    f.value.text.assign(*text_);
                } else if (kind == Kind::Bool) {
                    f.value.kind = VKind::Bool;
                    f.value.flag = flag_;
                } else if (kind == Kind::Number) {
                    f.value.kind = VKind::Number;
                    f.value.number = number_;
                } else {
                    FailField(f.name + " has a value of no known kind");
                }
                break;
            }
            case Is::List: {
                FieldDesc& f = *top.field;
                if (!top.decided) {
                    top.decided = true;
                    f.value.kind = kind == Kind::Number ? VKind::Numbers : VKind::List;
                }
                if (f.value.kind == VKind::Numbers) {
                    if (kind == Kind::Number) {
                        if (f.value.numbers.empty()) f.value.numbers.reserve(kFirstRoom);
                        f.value.numbers.push_back(number_);
                    }
                    else
                        FailField(f.name + " mixes numbers with others");
                } else if (kind == Kind::String) {
                    if (f.value.list.empty()) f.value.list.reserve(kFirstRoom);
                    f.value.list.emplace_back(*text_);
                } else {
                    FailField(f.name + " lists a non-string");
                }
                break;
            }
            case Is::Children: Fail(NodeFrame(), "a child without a name"); break;
        }
        return true;
    }

    void NewRoot() {
        Entry& e = CurrentEntry();  // a later "root" takes the place of an earlier one
        e.hasRoot = true;
        e.tree = std::make_shared<TreeDesc>();
        e.failed = false;
        e.failedAt.clear();
        e.failure.clear();
    }

    bool Open(bool object) {
        if (stack_.empty()) {
            if (object)
                Push(Frame(Is::Doc));
            else
                Skip();
            return true;
        }
        Frame& top = stack_.back();
        switch (top.is) {
            case Is::Skip: Skip(); return true;
            case Is::Doc:
                if (top.key == "templates") {
                    templates_ = !object;
                    entries_.clear();
                    if (!object) {
                        Push(Frame(Is::Templates));
                        return true;
                    }
                }
                Skip();
                return true;
            case Is::Templates:
                entries_.emplace_back().object = object;
                if (object)
                    Push(Frame(Is::Entry));
                else
                    Skip();
                return true;
            case Is::Entry:
                if (top.key == "name") CurrentEntry().named = false;
                if (top.key == "root") {
                    NewRoot();
                    if (object) {
                        Frame node{Is::Node};
                        node.node = &CurrentEntry().tree->root;
                        Push(std::move(node));
                        return true;
                    }
                    Fail(0, "not an object");
                }
                Skip();
                return true;
            case Is::Node: {
                const std::string& key = top.key;
                if (key == "name") {
                    top.named = false;
                    if (top.depth == 0) Fail(stack_.size() - 1, "\"name\" is not a string");
                } else if (key == "active") {
                    Fail(stack_.size() - 1, "\"active\" is not true or false");
                } else if (key == "components" || key == "children") {
                    if (key == "children" && top.depth > TemplateData::kMaxDepth) {
                        // Refused already: what lies deeper is not read.
                    } else if (object) {
                        Fail(stack_.size() - 1, "\"" + key + "\" is not a list");
                    } else {
                        const bool components = key == "components";
                        if (components)
                            top.node->components.clear();
                        else
                            top.node->children.clear();
                        Frame list{components ? Is::Components : Is::Children};
                        list.node = top.node;
                        list.depth = top.depth;
                        Push(std::move(list));
                        return true;
                    }
                }
                Skip();
                return true;
            }
            case Is::Components:
                if (!object) {
                    Fail(NodeFrame(), "a component without a \"type\"");
                    Skip();
                    return true;
                } else {
                    Frame c{Is::Component};
                    c.node = top.node;
                    if (top.node->components.empty()) top.node->components.reserve(kFirstRoom);
                    c.component = &top.node->components.emplace_back();
                    Push(std::move(c));
                    return true;
                }
            case Is::Component:
                if (top.key == "type") top.typed = false;
                if (top.key == "fields") {
                    top.fieldsBad = !object;
                    if (object) {
                        top.component->fields.clear();
                        top.fieldFailure.clear();
                        Push(Frame(Is::Fields));
                        return true;
                    }
                }
                Skip();
                return true;
            case Is::Fields: {
                FieldDesc& f = Field(top);
                if (object) {
                    FailField(f.name + " has a value of no known kind");
                    Skip();
                    return true;
                }
                f.value.kind = TemplateData::Value::Kind::List;  // an empty list
                Frame list{Is::List};
                list.field = &f;
                Push(std::move(list));
                return true;
            }
            case Is::List: {
                FieldDesc& f = *top.field;
                const bool numbers = top.decided ? f.value.kind == TemplateData::Value::Kind::Numbers : false;
                top.decided = true;
                FailField(f.name + (numbers ? " mixes numbers with others" : " lists a non-string"));
                Skip();
                return true;
            }
            case Is::Children:
                if (!object) {
                    Fail(NodeFrame(), "a child without a name");
                    Skip();
                    return true;
                } else {
                    const int depth = top.depth + 1;
                    Frame child(Is::Node);
                    child.index = top.node->children.size();
                    if (top.node->children.empty()) top.node->children.reserve(kFirstRoom);
                    child.node = &top.node->children.emplace_back();
                    ++CurrentEntry().tree->nodes;
                    child.depth = depth;
                    Push(std::move(child));
                    if (depth > TemplateData::kMaxDepth)
                        Fail(stack_.size() - 1, "deeper than " + std::to_string(TemplateData::kMaxDepth) + " levels");
                    return true;
                }
        }
        return true;
    }

    bool Close() {
        Frame done = std::move(stack_.back());
        stack_.pop_back();
        switch (done.is) {
            case Is::Node:
                // A child without a name is its parent's refusal.
                if (done.depth > 0 && !done.named) Fail(NodeFrame(), "a child without a name");
                break;
            case Is::Component: {
                ComponentDesc& c = *done.component;
                if (!done.typed)
                    Fail(NodeFrame(), "a component without a \"type\"");
                else if (done.fieldsBad)
                    Fail(NodeFrame(), c.type + ".fields is not an object");
                else if (!done.fieldFailure.empty())
                    Fail(NodeFrame(), c.type + "." + done.fieldFailure);
                // Set in name order, as they always were.
                std::sort(c.fields.begin(), c.fields.end(), [](const FieldDesc& a, const FieldDesc& b) { return a.name < b.name; });
                break;
            }
            default: break;
        }
        return true;
    }

    std::vector<Frame> stack_;
    std::vector<Entry> entries_;
    bool templates_ = false;
    bool flag_ = false;
    double number_ = 0;
    string_t* text_ = nullptr;
};

}  // namespace

std::map<std::string, TemplateData::Type, std::less<>>& TemplateData::Types() {
    static std::map<std::string, Type, std::less<>> types;
    return types;
}

bool TemplateData::IsRegistered(std::string_view type) { return Types().count(type) != 0; }

namespace {

// A field to set once the instance's tree stands; where it is written names a failure.
struct Pending {
    Component* component;
    const TemplateData::FieldEntry* field;
    const NodeDesc* node;
    const ComponentDesc* type;
    const FieldDesc* desc;
};

// The fields of the instance being built. The outermost build on a thread reuses one list; a
// build nested in it (a component instantiating as it wakes) keeps its own.
struct PendingFields {
    explicit PendingFields(size_t expected) : list(depth == 0 ? Shared() : own) {
        ++depth;
        list.clear();
        list.reserve(expected);
    }
    ~PendingFields() {
        list.clear();
        --depth;
    }
    PendingFields(const PendingFields&) = delete;
    PendingFields& operator=(const PendingFields&) = delete;

    static std::vector<Pending>& Shared() {
        static thread_local std::vector<Pending> shared;
        return shared;
    }
    static inline thread_local int depth = 0;
    std::vector<Pending> own;
    std::vector<Pending>& list;
};

}  // namespace

bool TemplateData::RegisterPackaged(std::string_view name) {
    const std::string templateName(name);
    const auto path = Paths::TryResolveUnder(Paths::ResourcesPath(), templateName + ".json");
    if (!path || !File::Exists(*path)) return false;
    std::string text;
    try {
        text = File::ReadAllText(*path);
    } catch (const std::exception& e) {
        Log::Error("template data: " + templateName + ": " + e.what());
        return false;
    }
    for (const auto& registered : RegisterFromJson(text).registered)
        if (registered == templateName) return true;
    Log::Error("template data: " + *path + " holds no template " + templateName);
    return false;
}

TemplateData::Result TemplateData::RegisterFromJson(std::string_view text) {
    Result result;
    FileReader reader;
    if (!reader.Read(text)) {
        result.errors.push_back("template data: not an object with a list \"templates\"");
        engine::Log::Error(result.errors.back());
        return result;
    }
    for (auto& entry : reader.Entries()) {
        if (!entry.object || !entry.named) {
            result.errors.push_back("template data: a template without a name");
            engine::Log::Error(result.errors.back());
            continue;
        }
        const std::string templateName = std::move(entry.name);
        auto refuse = [&](const std::string& why) {
            result.errors.push_back("template data: " + templateName + " refused: " + why);
            engine::Log::Error(result.errors.back());
        };
        if (!entry.hasRoot) {
            refuse("no \"root\"");
            continue;
        }
        if (entry.failed) {
            refuse(FileReader::Place(entry) + ": " + entry.failure);
            continue;
        }
        const std::shared_ptr<TreeDesc> tree = std::move(entry.tree);
        const NodeDesc* const desc = &tree->root;
        std::string error;
        tree->paths.reserve(PathsLength(tree->root, 0));
        SetPaths(tree->root, tree->paths);
        // The tree's objects by path, sorted; of two at one path the first in the tree counts.
        std::vector<std::pair<std::string_view, const NodeDesc*>> nodes;
        nodes.reserve(tree->nodes + 1);
        nodes.emplace_back("", desc);
        nodes.emplace_back(".", desc);
        size_t fieldCount = 0;
        std::function<void(const NodeDesc&)> index = [&](const NodeDesc& node) {
            for (const auto& c : node.components) fieldCount += c.fields.size();
            for (const auto& child : node.children) {
                nodes.emplace_back(child.path, &child);
                index(child);
            }
        };
        index(*desc);
        std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto findNode = [&nodes](std::string_view path) -> const NodeDesc* {
            auto it = std::lower_bound(nodes.begin(), nodes.end(), path, [](const auto& n, std::string_view p) { return n.first < p; });
            return it != nodes.end() && it->first == path ? it->second : nullptr;
        };
        // Every type and field known, every value of its field's kind, every path in the tree
        // holding what its reference takes.
        std::function<bool(const NodeDesc&)> check = [&](const NodeDesc& node) {
            const std::string_view at = node.path.empty() ? std::string_view("root") : node.path;
            for (const auto& c : node.components) {
                auto type = Types().find(c.type);
                if (type == Types().end()) return error = std::string(at) + ": unknown component type " + c.type, false;
                for (const auto& f : c.fields) {
                    auto field = type->second.fields.find(f.name);
                    if (field == type->second.fields.end())
                        return error = std::string(at) + ": " + c.type + " has no field " + f.name, false;
                    using Kind = Value::Kind;
                    const Expect e = field->second.expect;
                    const bool fits = (e == Expect::String && f.value.kind == Kind::String) ||
                                      (e == Expect::Path && f.value.kind == Kind::String) ||
                                      (e == Expect::Number && f.value.kind == Kind::Number) ||
                                      (e == Expect::Bool && f.value.kind == Kind::Bool) ||
                                      ((e == Expect::PathList || e == Expect::StringList) && f.value.kind == Kind::List) ||
                                      ((e == Expect::Vector2 || e == Expect::Vector3 || e == Expect::NumberList) &&
                                       f.value.kind == Kind::Numbers);
                    if (!fits) return error = std::string(at) + ": " + c.type + "." + f.name + " needs " + KindName(e), false;
                    if (std::string why; field->second.validate && !field->second.validate(f.value, why))
                        return error = std::string(at) + ": " + c.type + "." + f.name + " " + why, false;
                    if (e != Expect::Path && e != Expect::PathList) continue;
                    const std::string* refs = e == Expect::Path ? &f.value.text : f.value.list.data();
                    const size_t refCount = e == Expect::Path ? 1 : f.value.list.size();
                    for (size_t r = 0; r < refCount; ++r) {
                        const std::string& p = refs[r];
                        const NodeDesc* target = findNode(p);
                        if (!target)
                            return error = std::string(at) + ": " + c.type + "." + f.name + " names \"" + p +
                                           "\", not in the tree",
                                   false;
                        if (!field->second.takes) continue;
                        bool held = false;
                        for (const auto& other : target->components)
                            if (auto t = Types().find(other.type); t != Types().end() && t->second.raise && field->second.takes(t->second.raise))
                                held = true;
                        if (!held)
                            return error = std::string(at) + ": " + c.type + "." + f.name + " names \"" + p +
                                           "\", which holds none of its type",
                                   false;
                    }
                }
            }
            for (const auto& child : node.children)
                if (!check(child)) return false;
            return true;
        };
        if (!check(*desc)) {
            refuse(error);
            continue;
        }
        Template::Register(templateName, [tree, desc, templateName, fieldCount](GameObject& root) {
            PendingFields pending(fieldCount);
            std::function<void(const NodeDesc&, GameObject&)> build = [&](const NodeDesc& node, GameObject& go) {
                for (const auto& c : node.components) {
                    auto type = Types().find(c.type);
                    if (type == Types().end()) continue;  // unregistered since: left out
                    Component* component = type->second.add(go);
                    for (const auto& f : c.fields) {
                        auto field = type->second.fields.find(f.name);
                        if (field != type->second.fields.end()) pending.list.push_back({component, &field->second, &node, &c, &f});
                    }
                }
                for (const auto& child : node.children) {
                    GameObject* childGo = GameObject::Create(child.name, go.GetTransform());
                    build(child, *childGo);
                    if (!child.active) childGo->SetActive(false);
                }
            };
            build(*desc, root);
            if (!desc->active) root.SetActive(false);
            // References resolve once the whole tree stands.
            std::string error;
            for (const auto& p : pending.list) {
                if (p.field->set(*p.component, p.desc->value, root, error)) continue;
                engine::Log::Error("template data: " + templateName + ", " + (p.node->path.empty() ? std::string("root") : std::string(p.node->path)) + ": " +
                                   p.type->type + "." + p.desc->name + " " + error);
                error.clear();
            }
        });
        result.registered.push_back(templateName);
    }
    return result;
}

}  // namespace engine
