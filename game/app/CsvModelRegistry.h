#pragma once
// Comma-separated model files by name: each registered file is parsed into the model table of
// its type (OnlineModelGetter<T>) by ParseAll. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/online/OnlineModel.h"

class CsvModelRegistry {
public:
    using Parse = std::function<void(std::string_view)>;

    // The parse function of each registered file's model type, by file name.
    static inline std::map<std::string, Parse> models;

    template <class T>
    static void Register(const std::string& fileName) {
        models[fileName] = [](std::string_view text) { OnlineModels::OnlineModelGetter<T>::Parse(text); };
    }
    // Reads every registered file through the configuration loader and parses it; a missing
    // file or one that does not parse is logged and skipped.
    static void ParseAll();
    template <class T>
    static std::shared_ptr<T> GetModel(int32_t id) {
        return OnlineModels::OnlineModelGetter<T>::GetModel(id);
    }
    // Registers "TestCsv", parses and logs the name of model 1.
    static void SelfTest();
};
