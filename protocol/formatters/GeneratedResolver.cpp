#include "protocol/formatters/GeneratedResolver.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "data/observables/ObservableFormatters.h"
#include "engine/base/Dictionary.h"

namespace MessagePack::Resolvers {

namespace {

using namespace Vantor::Observables::Runtime;
using namespace Vantor::Observables::Runtime::Extensions::MsgPack;

// The table, in number order.
enum Entry : int32_t {
    DictIntFloat,
    DictIntInt,
    DictIntLong,
    DictStringFloat,
    DictStringInt,
    ListInt,
    PropertyBool,
    PropertyFloat,
    PropertyInt,
    PropertyLong,
    PlainDictIntInt,
    PlainListInt,
    EntryCount
};

const std::unordered_map<std::type_index, int32_t>& Table() {
    static const auto* table = [] {
        auto* t = new std::unordered_map<std::type_index, int32_t>();
        t->reserve(EntryCount);
        t->emplace(typeid(ObservableDictionary<int32_t, float>), DictIntFloat);
        t->emplace(typeid(ObservableDictionary<int32_t, int32_t>), DictIntInt);
        t->emplace(typeid(ObservableDictionary<int32_t, int64_t>), DictIntLong);
        t->emplace(typeid(ObservableDictionary<std::string, float>), DictStringFloat);
        t->emplace(typeid(ObservableDictionary<std::string, int32_t>), DictStringInt);
        t->emplace(typeid(ObservableList<int32_t>), ListInt);
        t->emplace(typeid(ObservableProperty<bool>), PropertyBool);
        t->emplace(typeid(ObservableProperty<float>), PropertyFloat);
        t->emplace(typeid(ObservableProperty<int32_t>), PropertyInt);
        t->emplace(typeid(ObservableProperty<int64_t>), PropertyLong);
        t->emplace(typeid(engine::Dictionary<int32_t, int32_t>), PlainDictIntInt);
        t->emplace(typeid(std::vector<int32_t>), PlainListInt);
        return t;
    }();
    return *table;
}

}  // namespace

int32_t GeneratedResolverGetFormatterHelper::IndexOf(std::type_index type) {
    const auto& t = Table();
    auto it = t.find(type);
    return it == t.end() ? -1 : it->second;
}

const engine::IMessagePackFormatterBase* GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index type) {
    switch (IndexOf(type)) {
        case DictIntFloat: return new ObservableDictFormatter<int32_t, float>();
        case DictIntInt: return new ObservableDictFormatter<int32_t, int32_t>();
        case DictIntLong: return new ObservableDictFormatter<int32_t, int64_t>();
        case DictStringFloat: return new ObservableDictFormatter<std::string, float>();
        case DictStringInt: return new ObservableDictFormatter<std::string, int32_t>();
        case ListInt: return new ObservableListFormatter<int32_t>();
        case PropertyBool: return new ObservablePropertyFormatter<bool>();
        case PropertyFloat: return new ObservablePropertyFormatter<float>();
        case PropertyInt: return new ObservablePropertyFormatter<int32_t>();
        case PropertyLong: return new ObservablePropertyFormatter<int64_t>();
        case PlainDictIntInt: return new engine::detail::MapFormatter<engine::Dictionary<int32_t, int32_t>, int32_t, int32_t>();
        case PlainListInt: return new engine::detail::VectorFormatter<std::vector<int32_t>>();
        default: return nullptr;
    }
}

const engine::IMessagePackFormatterBase* GeneratedResolver::GetFormatter(std::type_index type) const {
    // One formatter per type for the life of the process.
    static std::shared_mutex mutex;
    static auto* made = new std::unordered_map<std::type_index, const engine::IMessagePackFormatterBase*>();
    {
        std::shared_lock lock(mutex);
        auto it = made->find(type);
        if (it != made->end()) return it->second;
    }
    std::unique_lock lock(mutex);
    auto it = made->find(type);
    if (it != made->end()) return it->second;
    const engine::IMessagePackFormatterBase* f = GeneratedResolverGetFormatterHelper::GetFormatter(type);
    made->emplace(type, f);
    return f;
}

}  // namespace MessagePack::Resolvers
