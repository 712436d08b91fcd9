#pragma once
// Asset names built from integers only (least form).
#include <cstdint>
#include <string>

#include "engine/base/Format.h"

class AssetShortcuts {
public:
    static std::string ToolTemplate(int32_t toolId) { return engine::Format("Tool_{0}", toolId); }
    static constexpr const char* kHeadTipBubble = "HeadTipBubble";
};
