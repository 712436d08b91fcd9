#pragma once
// The shop's tab, window and goods templates packaged as data: the template "ShopGoods/GoodsItem_x"
// is the file "ShopGoods/GoodsItem_x.json" under the built-in resources, read on first use.
#include <string>

class ShopTemplates {
public:
    // Registers the template from its packaged file; false without one (or outside the
    // resources), a refusal logged.
    static bool LoadPackaged(const std::string& name);
};
