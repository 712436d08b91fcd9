/*
 * Flattens categories into one list in which each non-null category fills whole rows: n header
 * cells, its items, then fillers.
 */
#include "ui/lists/GridWithCategories.h"

#include "engine/base/Exceptions.h"

std::vector<std::shared_ptr<CellModel>> GridWithCategoriesDataUtil::ConvertCategoriesToListOfItemModels(
    int n, const std::vector<std::shared_ptr<CategoryModel>>& categories) {
    if (n < 1) throw engine::ArgumentOutOfRangeException("itemSlotsPerRow");
    std::vector<std::shared_ptr<CellModel>> result;
    for (const auto& category : categories) {
        if (!category) continue;
        for (int i = 0; i < n; ++i) {
            auto header = std::make_shared<CellModel>();
            header->type = CellModel::CellType::IN_ROW_SEPARATING_CATEGORIES;
            header->parentCategory = category.get();
            result.push_back(std::move(header));
        }
        // The items are shared, not copied, and their parentCategory stays as the caller set it.
        result.insert(result.end(), category->items.begin(), category->items.end());
        // With n = 3 and 4 items, 3 + 4 = 7 cells need 2 fillers to reach 9. Testing the whole
        // list's size works because every earlier category also ended on a multiple of n.
        while (result.size() % static_cast<size_t>(n) != 0) {
            auto filler = std::make_shared<CellModel>();
            filler->type = CellModel::CellType::FOR_ROW_COMPLETION;
            filler->parentCategory = category.get();
            result.push_back(std::move(filler));
        }
    }
    return result;
}
