#include "engine/assets/TemplateData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/base/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

// Objects keep their members in one vector each (a map costs a node per member).
using json = nlohmann::ordered_json;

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
    std::string path;  // under the template's root, "" for the root: where a failed field is named
    bool active = true;
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
};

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

// Reads a node and its subtree, taking the strings out of `j`; false with `error` naming where
// it went wrong.
bool ReadNode(json& j, const std::string& path, int depth, NodeDesc& out, std::string& error) {
    const auto at = [&path] { return (path.empty() ? std::string("root") : path) + ": "; };  // where a refusal names
    out.path = path;
    if (!j.is_object()) return error = at() + "not an object", false;
    if (depth > TemplateData::kMaxDepth)
        return error = at() + "deeper than " + std::to_string(TemplateData::kMaxDepth) + " levels", false;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return error = at() + "\"name\" is not a string", false;
        out.name = std::move(n->get_ref<std::string&>());
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (!a->is_boolean()) return error = at() + "\"active\" is not true or false", false;
        out.active = a->get<bool>();
    }
    if (auto list = j.find("components"); list != j.end()) {
        if (!list->is_array()) return error = at() + "\"components\" is not a list", false;
        out.components.reserve(list->size());
        for (auto& c : *list) {
            ComponentDesc desc;
            auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string())
                return error = at() + "a component without a \"type\"", false;
            desc.type = std::move(type->get_ref<std::string&>());
            if (auto fields = c.find("fields"); fields != c.end()) {
                if (!fields->is_object()) return error = at() + desc.type + ".fields is not an object", false;
                desc.fields.reserve(fields->size());
                for (auto& [name, v] : fields->items()) {
                    FieldDesc f{name, {}};
                    using Kind = TemplateData::Value::Kind;
                    if (v.is_string()) {
                        f.value.kind = Kind::String;
                        f.value.text = std::move(v.get_ref<std::string&>());
                    } else if (v.is_boolean()) {
                        f.value.kind = Kind::Bool;
                        f.value.flag = v.get<bool>();
                    } else if (v.is_number()) {
                        f.value.kind = Kind::Number;
                        f.value.number = v.get<double>();
                    } else if (v.is_array() && !v.empty() && v.front().is_number()) {
                        f.value.kind = Kind::Numbers;
                        f.value.numbers.reserve(v.size());
                        for (const auto& item : v) {
                            if (!item.is_number()) return error = at() + desc.type + "." + name + " mixes numbers with others", false;
                            f.value.numbers.push_back(item.get<double>());
                        }
                    } else if (v.is_array()) {
                        f.value.kind = Kind::List;
                        f.value.list.reserve(v.size());
                        for (auto& item : v) {
                            if (!item.is_string()) return error = at() + desc.type + "." + name + " lists a non-string", false;
                            f.value.list.push_back(std::move(item.get_ref<std::string&>()));
                        }
                    } else {
                        return error = at() + desc.type + "." + name + " has a value of no known kind", false;
                    }
                    desc.fields.push_back(std::move(f));
                }
                // Set in name order, as they always were.
                std::sort(desc.fields.begin(), desc.fields.end(),
                          [](const FieldDesc& a, const FieldDesc& b) { return a.name < b.name; });
            }
            out.components.push_back(std::move(desc));
        }
    }
    if (auto list = j.find("children"); list != j.end()) {
        if (!list->is_array()) return error = at() + "\"children\" is not a list", false;
        out.children.reserve(list->size());
        for (auto& c : *list) {
            auto n = c.is_object() ? c.find("name") : c.end();
            if (n == c.end() || !n->is_string() || n->get_ref<const std::string&>().empty())
                return error = at() + "a child without a name", false;
            const std::string& childName = n->get_ref<const std::string&>();
            const std::string full = path.empty() ? childName : path + "/" + childName;  // before the name moves out
            NodeDesc child;
            if (!ReadNode(c, full, depth + 1, child, error)) return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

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
    json doc = TryParseOrderedJson(text);
    auto list = doc.is_object() ? doc.find("templates") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        result.errors.push_back("template data: not an object with a list \"templates\"");
        engine::Log::Error(result.errors.back());
        return result;
    }
    for (auto& entry : *list) {
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            result.errors.push_back("template data: a template without a name");
            engine::Log::Error(result.errors.back());
            continue;
        }
        const std::string templateName = name->get<std::string>();
        auto refuse = [&](const std::string& why) {
            result.errors.push_back("template data: " + templateName + " refused: " + why);
            engine::Log::Error(result.errors.back());
        };
        auto rootJson = entry.find("root");
        if (rootJson == entry.end()) {
            refuse("no \"root\"");
            continue;
        }
        auto desc = std::make_shared<NodeDesc>();
        std::string error;
        if (!ReadNode(*rootJson, "", 0, *desc, error)) {
            refuse(error);
            continue;
        }
        // The tree's objects by path, sorted; of two at one path the first in the tree counts.
        std::vector<std::pair<std::string_view, const NodeDesc*>> nodes{{"", desc.get()}, {".", desc.get()}};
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
            const std::string& at = node.path;
            for (const auto& c : node.components) {
                auto type = Types().find(c.type);
                if (type == Types().end()) return error = (at.empty() ? "root" : at) + ": unknown component type " + c.type, false;
                for (const auto& f : c.fields) {
                    auto field = type->second.fields.find(f.name);
                    if (field == type->second.fields.end())
                        return error = (at.empty() ? "root" : at) + ": " + c.type + " has no field " + f.name, false;
                    using Kind = Value::Kind;
                    const Expect e = field->second.expect;
                    const bool fits = (e == Expect::String && f.value.kind == Kind::String) ||
                                      (e == Expect::Path && f.value.kind == Kind::String) ||
                                      (e == Expect::Number && f.value.kind == Kind::Number) ||
                                      (e == Expect::Bool && f.value.kind == Kind::Bool) ||
                                      ((e == Expect::PathList || e == Expect::StringList) && f.value.kind == Kind::List) ||
                                      ((e == Expect::Vector2 || e == Expect::Vector3 || e == Expect::NumberList) &&
                                       f.value.kind == Kind::Numbers);
                    if (!fits) return error = (at.empty() ? "root" : at) + ": " + c.type + "." + f.name + " needs " + KindName(e), false;
                    if (std::string why; field->second.validate && !field->second.validate(f.value, why))
                        return error = (at.empty() ? "root" : at) + ": " + c.type + "." + f.name + " " + why, false;
                    if (e != Expect::Path && e != Expect::PathList) continue;
                    const std::string* refs = e == Expect::Path ? &f.value.text : f.value.list.data();
                    const size_t refCount = e == Expect::Path ? 1 : f.value.list.size();
                    for (size_t r = 0; r < refCount; ++r) {
                        const std::string& p = refs[r];
                        const NodeDesc* target = findNode(p);
                        if (!target)
                            return error = (at.empty() ? "root" : at) + ": " + c.type + "." + f.name + " names \"" + p +
                                           "\", not in the tree",
                                   false;
                        if (!field->second.takes) continue;
                        bool held = false;
                        for (const auto& other : target->components)
                            if (auto t = Types().find(other.type); t != Types().end() && t->second.raise && field->second.takes(t->second.raise))
                                held = true;
                        if (!held)
                            return error = (at.empty() ? "root" : at) + ": " + c.type + "." + f.name + " names \"" + p +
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
        Template::Register(templateName, [desc, templateName, fieldCount](GameObject& root) {
            std::vector<Pending> pending;
            pending.reserve(fieldCount);
            std::function<void(const NodeDesc&, GameObject&)> build = [&](const NodeDesc& node, GameObject& go) {
                for (const auto& c : node.components) {
                    auto type = Types().find(c.type);
                    if (type == Types().end()) continue;  // unregistered since: left out
                    Component* component = type->second.add(go);
                    for (const auto& f : c.fields) {
                        auto field = type->second.fields.find(f.name);
                        if (field != type->second.fields.end()) pending.push_back({component, &field->second, &node, &c, &f});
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
            for (const auto& p : pending) {
                if (p.field->set(*p.component, p.desc->value, root, error)) continue;
                engine::Log::Error("template data: " + templateName + ", " + (p.node->path.empty() ? "root" : p.node->path) + ": " +
                                   p.type->type + "." + p.desc->name + " " + error);
                error.clear();
            }
        });
        result.registered.push_back(templateName);
    }
    return result;
}

}  // namespace engine
