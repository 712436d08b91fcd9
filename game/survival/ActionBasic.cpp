#include "game/survival/ActionBasic.h"

#include <utility>

namespace {
struct Asset {
    std::string folder;
    std::shared_ptr<ActionBasic> action;
};
std::vector<Asset>& Assets() {
    static std::vector<Asset> assets;
    return assets;
}
}  // namespace

void ActionBasic::RegisterAsset(std::string folder, std::shared_ptr<ActionBasic> action) {
    if (action) Assets().push_back({std::move(folder), std::move(action)});
}

void ActionBasic::LoadAll(std::string_view folder) {
    list.clear();
    for (const Asset& a : Assets())
        if (a.folder == folder) list.push_back(a.action);
}

ActionBasic* ActionBasic::FindById(std::string_view id) {
    for (auto& a : list)
        if (a->id == id) return a.get();
    return nullptr;
}
