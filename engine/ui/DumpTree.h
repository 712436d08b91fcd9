#pragma once
// A readable dump of what the interface shows, for tests and the client's screen dumps.
//
// One line per object, depth-first in sibling order, indented two spaces per level:
//   name [on|off] (x,y w×h) then the widget state: text "…", sprite name, colour r,g,b,a,
//   interactable, canvas group alpha and blocking
// then every extra section (the dialog stack registers one) and each list view's visible
// holders with their item indexes. Numbers are printed with up to two decimals.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {

// The objects of the active scene and of the scene that survives loads.
std::string DumpTree();
// The given roots and their descendants.
std::string DumpTree(const std::vector<GameObject*>& roots);

// Adds a section written after the objects: a title line and the provider's lines. Returns an
// id for RemoveDumpSection.
int AddDumpSection(std::string title, std::function<std::string()> provider);
void RemoveDumpSection(int id);

}  // namespace engine::ui
