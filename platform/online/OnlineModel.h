#pragma once
// Configuration tables handed over as text, turned into typed records by integer key; sparse
// "growth" tables merged from their "basic" records over the reflection descriptors; one blob of
// configuration bytes cached between runs. Record types are described with ENGINE_REFLECT (CSV
// binding and merging walk their members). Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv/CsvHelper.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace OnlineModels {

class OnlineModel {
public:
    virtual ~OnlineModel() = default;
    virtual int32_t GetModelKey() const = 0;
};

class OnlineConfig {
public:
    static inline std::string File;
    static void SetCacheFilePath(std::string file) { File = std::move(file); }
    // Replaces the cache file's content atomically.
    static void SaveCache(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> GetCache();
    static std::vector<uint8_t> GetCache(const std::string& path);

    template <class TKey, class TValue>
    static engine::Dictionary<TKey, std::shared_ptr<TValue>> ParseToDict(std::string_view data,
                                                                          const std::function<TKey(const TValue&)>& key) {
        std::vector<TValue> rows = CsvHandle::CsvHelper::ReadContent<TValue>(data, '#');
        engine::Dictionary<TKey, std::shared_ptr<TValue>> dict(int32_t(rows.size()));
        for (auto& row : rows) {
            auto record = std::make_shared<TValue>(std::move(row));
            const TKey k = key(*record);
            dict[k] = std::move(record);
        }
        return dict;
    }
};

template <class T>
class OnlineModelGetter {
public:
    using Dict = engine::Dictionary<int32_t, std::shared_ptr<T>>;
    static inline std::optional<Dict> modelDict;

    static void Parse(std::string_view data) {
        modelDict = OnlineConfig::ParseToDict<int32_t, T>(data, [](const T& t) { return t.GetModelKey(); });
    }
    static std::shared_ptr<T> GetModel(int32_t key) {
        if (!modelDict || modelDict->Count() == 0) return nullptr;
        auto* found = modelDict->Find(key);
        return found ? *found : nullptr;
    }
    static void SetModel(std::shared_ptr<T> model) {
        if (!modelDict) modelDict.emplace();
        const int32_t key = model->GetModelKey();
        (*modelDict)[key] = std::move(model);
    }
    static void Append(int32_t key, std::shared_ptr<T> newModel) {
        if (!modelDict) modelDict.emplace();
        (*modelDict)[key] = std::move(newModel);
    }
    static bool TryGetData(int32_t combineId, std::shared_ptr<T>& model) {
        model = GetModel(combineId);
        return model != nullptr;
    }
    static std::optional<Dict>& GetModelDict() { return modelDict; }
};

template <class T>
class IOnlineJsonParser {
public:
    virtual ~IOnlineJsonParser() = default;
    virtual void Parse(const std::string& data) = 0;
};

template <class T>
class OnlineJsonGetter {
public:
    static inline std::shared_ptr<T> result;
    static void Parse(const std::string& data) {
        result = std::make_shared<T>();
        result->Parse(data);
    }
};

namespace Combine {

class CombineModel : public OnlineModel {
public:
    int32_t Id = 0;
    bool intact = false;
    // The values a basic record hands on (built at its first merge): the properties, and a copy
    // of the record holding their values at that moment.
    struct Values {
        const std::vector<const engine::MemberDescriptor*>* properties = nullptr;  // kept for the run
        engine::Box copy;
    };
    std::optional<Values> dict;
    int32_t GetModelKey() const override { return Id; }

    // What one merge pass (a GetModel or GetModelDict call) keeps from record to record: the
    // handed-on properties for the growth columns as they stand, taken when the first record
    // builds its values, and how each entry of one such list is written to the growth type.
    struct MergePass {
        using Properties = std::vector<const engine::MemberDescriptor*>;
        struct Target {
            const engine::MemberDescriptor* member = nullptr;  // of the growth type; null: none of that name
            // Byte offsets in the growth and the basic record and their common type when both
            // are plain data members of one type (type null otherwise); `bytes` for numbers.
            std::ptrdiff_t to = 0, from = 0;
            const engine::TypeDescriptor* type = nullptr;
            size_t bytes = 0;
        };
        const Properties* handedOn = nullptr;
        const Properties* targetsFor = nullptr;  // the list `targets` was built for
        std::vector<Target> targets;
    };

    // Merges this basic record's values into `model` (a growth record of type `modelType`).
    void Append(CombineModel* model, const engine::TypeDescriptor& selfType, const engine::TypeDescriptor& modelType,
                const std::set<std::string>& includedField,
                std::map<std::string, const engine::MemberDescriptor*>* propertyInfos, MergePass* pass = nullptr);
};

// Reflects the Id of a CombineModel record: ENGINE_REFLECT(Growth, ONLINE_MODEL_ID, ENGINE_FIELD(level)).
#define ONLINE_MODEL_ID                                                                       \
    ENGINE_PROPERTY(Id, [](const Self_& m) { return m.Id; }, [](Self_& m, int32_t v) { m.Id = v; })

template <class T, class TB>
class CombineModelExt {
public:
    static inline std::set<std::string> includedField;
    static inline std::map<std::string, const engine::MemberDescriptor*> propertyInfos;

    static void ParseGrowth(std::string_view data) {
        if (data.empty()) throw engine::ArgumentException("Error: arguments is null");
        const size_t lineEnd = data.find('\n');
        const std::string_view first = data.substr(0, lineEnd);
        // The column names are the growth record's own members: trimmed here and for the reader,
        // so that " level " fills `level` and keeps it out of the merge.
        std::string header;
        size_t start = 0;
        for (;;) {
            size_t comma = first.find(',', start);
            std::string name = Trim(first.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            header += (start ? "," : "") + name;
            includedField.insert(std::move(name));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (lineEnd == std::string_view::npos) {
            OnlineModelGetter<T>::Parse(header);
        } else {
            std::string text = header;
            text.append(data.substr(lineEnd));
            OnlineModelGetter<T>::Parse(text);
        }
    }
    static void ParseBasic(std::string_view data) {
        if (data.empty()) throw engine::ArgumentException("Error: arguments is null");
        OnlineModelGetter<TB>::Parse(data);
    }
    static std::shared_ptr<T> GetModel(int32_t id, const std::function<int32_t(int32_t)>& id2TypeFunc = {}) {
        auto model = OnlineModelGetter<T>::GetModel(id);
        if (!model || model->intact) return model;
        CombineModel::MergePass pass;
        Merge(*model, id2TypeFunc ? id2TypeFunc(id) : id, pass);
        return model;
    }
    static std::optional<typename OnlineModelGetter<T>::Dict>& GetModelDict(
        const std::function<int32_t(const T&)>& model2TypeFunc = {}) {
        auto& dict = OnlineModelGetter<T>::modelDict;
        if (!dict) return dict;
        CombineModel::MergePass pass;
        for (auto& [key, model] : *dict) {
            if (!model || model->intact) continue;
            Merge(*model, model2TypeFunc ? model2TypeFunc(*model) : model->Id, pass);
        }
        return dict;
    }

private:
    static void Merge(T& model, int32_t basicKey, CombineModel::MergePass& pass) {
        // The table keeps the basic record alive for the merge: no reference count taken.
        auto& basics = OnlineModelGetter<TB>::modelDict;
        if (!basics || basics->Count() == 0) return;
        const std::shared_ptr<TB>* basic = basics->Find(basicKey);
        if (basic && *basic)
            (*basic)->Append(&model, engine::TypeOf<TB>(), engine::TypeOf<T>(), includedField, &propertyInfos, &pass);
    }
    static std::string Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return std::string(s);
    }
};

}  // namespace Combine
}  // namespace OnlineModels
