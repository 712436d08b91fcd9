/*
 * Builds the text dump in three passes over one string: the object trees, the registered sections,
 * then the list views met during the walk. DumpObject recurses through children and only collects
 * list views, so their item rows land after the sections. Sections live in one process-wide vector
 * that AddDumpSection and RemoveDumpSection edit and each dump reads in order of registration.
 */
#include "engine/ui/DumpTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/list/ListView.h"

namespace engine::ui {

namespace {

struct Section {
    int id;
    std::string title;
    std::function<std::string()> provider;
};

std::vector<Section>& Sections() {
    static std::vector<Section> s;
    return s;
}

std::string Num(float v) {
    // Values that would round to zero become plain 0; otherwise -0.001 would print as "-0.00" and
    // be trimmed to "-0".
    if (std::fabs(v) < 0.005f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the zero trimming above, so 10.00 ends as "10" and not "1", while 1.50 ends
    // as "1.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Escapes newlines so that an object's text can't break the one-line-per-object layout.
void Quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    out += '"';
}

void DumpObject(std::string& out, GameObject* go, int depth, std::vector<list::ListView*>& lists) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += go->Name();
    out += go->ActiveSelf() ? " [on]" : " [off]";
    if (auto* rt = go->GetComponent<RectTransform>()) {
        const Rect r = rt->ScreenRect();
        out += " (" + Num(r.x) + "," + Num(r.y) + " " + Num(r.width) + "x" + Num(r.height) + ")";
    }
    // One object may carry several of these components; each appends its part to the same line, in
    // component order. An Image falls through to the Graphic test too, so it can print both sprite
    // and colour.
    for (auto* c : go->GetComponents<Component>()) {
        if (auto* t = dynamic_cast<Text*>(c)) {
            out += " text ";
            Quoted(out, t->text);
        } else if (auto* t = dynamic_cast<RichText*>(c)) {
            out += " rich ";
            Quoted(out, t->text);
        }
        if (auto* img = dynamic_cast<Image*>(c)) {
            out += " sprite " + (img->sprite ? img->sprite->name : std::string("none"));
            if (img->fillAmount != 1) out += " fill " + Num(img->fillAmount);
        }
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            const Color& col = g->color;
            // State at its default is left out: opaque white prints no colour, just as a full fill
            // prints no fill.
            if (col.r != 1 || col.g != 1 || col.b != 1 || col.a != 1)
                out += " color " + Num(col.r) + "," + Num(col.g) + "," + Num(col.b) + "," + Num(col.a);
        }
        if (auto* b = dynamic_cast<Button*>(c)) out += b->IsInteractable() ? " interactable" : " not-interactable";
        if (auto* group = dynamic_cast<CanvasGroup*>(c))
            out += " group " + Num(group->alpha) + (group->blocksRaycasts ? " blocking" : " passing");
        if (auto* l = dynamic_cast<list::ListView*>(c)) lists.push_back(l);
    }
    out += '\n';
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) DumpObject(out, t->GetChild(i)->GetGameObject(), depth + 1, lists);
}

}  // namespace

std::string DumpTree(const std::vector<GameObject*>& roots) {
    std::string out;
    std::vector<list::ListView*> lists;
    for (GameObject* go : roots)
        if (go) DumpObject(out, go, 0, lists);
    // A provider must not add or remove sections while it runs: that would change the vector this
    // loop is walking.
    for (const Section& s : Sections()) {
        out += s.title + ":\n";
        // An empty provider leaves just the title line. The provider's text is added as it is, so
        // it has to end with its own newline.
        out += s.provider ? s.provider() : std::string();
    }
    for (list::ListView* l : lists) {
        out += "list " + l->GetGameObject()->Name() + ":";
        for (int i = 0; i < l->VisibleItemsCount(); ++i)
            out += " " + std::to_string(l->GetBaseItemViewsHolder(i)->ItemIndex);
        out += '\n';
    }
    return out;
}

std::string DumpTree() {
    std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    for (GameObject* go : SceneManager::DontDestroyOnLoadScene().GetRootGameObjects())
        if (go->Name() != "[Tweens]") roots.push_back(go);
    return DumpTree(roots);
}

int AddDumpSection(std::string title, std::function<std::string()> provider) {
    // Ids count up from 1 and are not reused after a removal, so an old id can't remove a newer
    // section.
    static int next = 1;
    Sections().push_back({next, std::move(title), std::move(provider)});
    return next++;
}

void RemoveDumpSection(int id) {
    auto& s = Sections();
    // An id that matches nothing leaves the list unchanged.
    s.erase(std::remove_if(s.begin(), s.end(), [id](const Section& x) { return x.id == id; }), s.end());
}

}  // namespace engine::ui
