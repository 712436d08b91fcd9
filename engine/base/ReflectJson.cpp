#include "engine/base/ReflectJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/base/Base64.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 128;

std::string Join(const std::string& path, const std::string& segment) {
    return path.empty() ? segment : path + "." + segment;
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw FormatException("JSON value at '" + (path.empty() ? std::string("$") : path) + "' " + what + ".");
}

Json Write(const void* v, const TypeDescriptor& t, int depth) {
    if (depth > kMaxDepth) throw FormatException("JSON nesting is deeper than 128.");
    switch (t.Kind()) {
        case TypeKind::Bool: return *static_cast<const bool*>(v);
        case TypeKind::Int8: return *static_cast<const int8_t*>(v);
        case TypeKind::UInt8: return *static_cast<const uint8_t*>(v);
        case TypeKind::Int16: return *static_cast<const int16_t*>(v);
        case TypeKind::UInt16: return *static_cast<const uint16_t*>(v);
        case TypeKind::Int32: return *static_cast<const int32_t*>(v);
        case TypeKind::UInt32: return *static_cast<const uint32_t*>(v);
        case TypeKind::Int64: return *static_cast<const int64_t*>(v);
        case TypeKind::UInt64: return *static_cast<const uint64_t*>(v);
        case TypeKind::Float: return *static_cast<const float*>(v);
        case TypeKind::Double: return *static_cast<const double*>(v);
        case TypeKind::String: return *static_cast<const std::string*>(v);
        case TypeKind::Bytes: {
            const auto& bytes = *static_cast<const std::vector<uint8_t>*>(v);
            return Base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case TypeKind::Enum: return t.EnumToInt(v);
        case TypeKind::Record: {
            auto [actual, obj] = t.RuntimeType(const_cast<void*>(v));
            Json out = Json::object();
            // Room for every member at once: a growing member list copies what it holds.
            out.get_ref<Json::object_t&>().reserve(actual->Members().size());
            for (const MemberDescriptor& m : actual->Members()) {
                if (!m.IsStored() || m.IsStatic() || !m.CanRead()) continue;
                Box copy;
                const void* at = m.Address(static_cast<const void*>(obj));
                if (!at) {
                    copy = m.Get(obj);
                    at = copy.Get();
                }
                if (m.Has(MemberFlags::BytesText) && m.Type().Kind() == TypeKind::String)
                    out[m.Name()] = Base64::Encode(*static_cast<const std::string*>(at));
                else
                    out[m.Name()] = Write(at, m.Type(), depth + 1);
            }
            return out;
        }
        case TypeKind::List: {
            const ListView& list = *t.List();
            Json out = Json::array();
            const int32_t n = list.Count(v);
            out.get_ref<Json::array_t&>().reserve(size_t(std::max(n, 0)));
            for (int32_t i = 0; i < n; ++i) out.push_back(Write(list.At(v, i), list.ElementType(), depth + 1));
            return out;
        }
        case TypeKind::Dictionary: {
            const DictView& dict = *t.Dict();
            Json out = Json::object();
            out.get_ref<Json::object_t&>().reserve(size_t(std::max(dict.Count(v), 0)));
            dict.ForEach(v, [&](const void* key, const void* value) {
                out[dict.KeyToText(key)] = Write(value, dict.ValueType(), depth + 1);
            });
            return out;
        }
        case TypeKind::Optional:
        case TypeKind::SharedPtr: {
            const NullableView& n = *t.Nullable();
            const void* target = n.Value(v);
            return target ? Write(target, n.TargetType(), depth + 1) : Json(nullptr);
        }
        case TypeKind::Opaque: break;
    }
    throw NotSupportedException("Type '" + t.Name() + "' has no JSON form.");
}

template <class I>
void ReadInteger(const Json& j, void* out, const std::string& path, const char* typeName) {
    __int128 value = 0;
    if (j.is_number_unsigned()) {
        value = j.get<uint64_t>();
    } else if (j.is_number_integer()) {
        value = j.get<int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1.8e19)
            Fail(path, std::string("is not a whole number for ") + typeName);
        value = static_cast<__int128>(d);
    } else {
        Fail(path, std::string("is not a number for ") + typeName);
    }
    if (value < static_cast<__int128>(std::numeric_limits<I>::min()) ||
        value > static_cast<__int128>(std::numeric_limits<I>::max()))
        Fail(path, std::string("is out of range for ") + typeName);
    *static_cast<I*>(out) = static_cast<I>(value);
}

// Document mode: a member's key matches exactly, else ignoring ASCII case (first such key).
Json::const_iterator FindKey(const Json& j, const std::string& name, bool document) {
    auto it = j.find(name);
    if (it != j.end() || !document) return it;
    for (auto e = j.begin(); e != j.end(); ++e) {
        const std::string& k = e.key();
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return e;
    }
    return j.end();
}

void Read(const Json& j, void* v, const TypeDescriptor& t, const std::string& path, int depth, bool document) {
    if (depth > kMaxDepth) Fail(path, "is nested deeper than 128");
    switch (t.Kind()) {
        case TypeKind::Bool:
            if (!j.is_boolean()) Fail(path, "is not a Boolean");
            *static_cast<bool*>(v) = j.get<bool>();
            return;
        case TypeKind::Int8: return ReadInteger<int8_t>(j, v, path, "SByte");
        case TypeKind::UInt8: return ReadInteger<uint8_t>(j, v, path, "Byte");
        case TypeKind::Int16: return ReadInteger<int16_t>(j, v, path, "Int16");
        case TypeKind::UInt16: return ReadInteger<uint16_t>(j, v, path, "UInt16");
        case TypeKind::Int32: return ReadInteger<int32_t>(j, v, path, "Int32");
        case TypeKind::UInt32: return ReadInteger<uint32_t>(j, v, path, "UInt32");
        case TypeKind::Int64: return ReadInteger<int64_t>(j, v, path, "Int64");
        case TypeKind::UInt64: return ReadInteger<uint64_t>(j, v, path, "UInt64");
        case TypeKind::Float:
            if (!j.is_number()) Fail(path, "is not a number for Single");
            *static_cast<float*>(v) = j.get<float>();
            return;
        case TypeKind::Double:
            if (!j.is_number()) Fail(path, "is not a number for Double");
            *static_cast<double*>(v) = j.get<double>();
            return;
        case TypeKind::String:
            if (j.is_null()) {
                static_cast<std::string*>(v)->clear();
            } else if (j.is_string()) {
                *static_cast<std::string*>(v) = j.get<std::string>();
            } else {
                Fail(path, "is not a String");
            }
            return;
        case TypeKind::Bytes: {
            if (!j.is_string()) Fail(path, "is not a Base64 text");
            std::string bytes;
            if (!Base64::TryDecode(j.get_ref<const std::string&>(), bytes)) Fail(path, "is not valid Base64");
            static_cast<std::vector<uint8_t>*>(v)->assign(bytes.begin(), bytes.end());
            return;
        }
        case TypeKind::Enum: {
            int64_t n = 0;
            if (j.is_number_integer()) {
                n = j.get<int64_t>();
            } else if (j.is_string()) {
                if (!t.EnumTryParse(j.get_ref<const std::string&>(), n, true)) Fail(path, "names no member of " + t.Name());
            } else {
                Fail(path, "is not a value of " + t.Name());
            }
            t.EnumFromInt(v, n);
            return;
        }
        case TypeKind::Record: {
            if (!j.is_object()) Fail(path, "is not an object for " + t.Name());
            auto [actual, obj] = t.RuntimeType(v);
            for (const MemberDescriptor& m : actual->Members()) {
                if (!m.IsStored() || m.IsStatic() || !m.CanWrite()) continue;
                auto it = FindKey(j, m.Name(), document);
                if (it == j.end()) continue;
                const std::string at = Join(path, m.Name());
                if (m.Has(MemberFlags::BytesText) && m.Type().Kind() == TypeKind::String) {
                    std::string bytes;
                    if (!it->is_string() || !Base64::TryDecode(it->get_ref<const std::string&>(), bytes))
                        Fail(at, "is not valid Base64");
                    m.Set(obj, &bytes);
                } else if (void* p = m.Address(obj)) {
                    Read(*it, p, m.Type(), at, depth + 1, document);
                } else {
                    Box value = m.CanRead() ? m.Get(obj) : m.Type().New();
                    Read(*it, value.Get(), m.Type(), at, depth + 1, document);
                    m.Set(obj, value.Get());
                }
            }
            return;
        }
        case TypeKind::List: {
            if (!j.is_array()) Fail(path, "is not an array for " + t.Name());
            const ListView& list = *t.List();
            list.Clear(v);
            list.Reserve(v, static_cast<int32_t>(j.size()));
            int32_t i = 0;
            for (const Json& e : j) {
                void* slot = list.Append(v);
                Read(e, slot, list.ElementType(), Join(path, std::to_string(i++)), depth + 1, document);
            }
            return;
        }
        case TypeKind::Dictionary: {
            if (!j.is_object()) Fail(path, "is not an object for " + t.Name());
            const DictView& dict = *t.Dict();
            dict.Clear(v);
            dict.Reserve(v, static_cast<int32_t>(j.size()));
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string at = Join(path, it.key());
                Box key;
                try {
                    key = dict.KeyFromText(it.key());
                } catch (const SystemException&) {
                    Fail(at, "has a key that is not a " + dict.KeyType().Name());
                }
                Read(it.value(), dict.GetOrAdd(v, key.Get()), dict.ValueType(), at, depth + 1, document);
            }
            return;
        }
        case TypeKind::Optional:
        case TypeKind::SharedPtr: {
            const NullableView& n = *t.Nullable();
            if (j.is_null()) {
                n.Reset(v);
                return;
            }
            void* target = n.Value(v);
            if (!target) target = n.Emplace(v);
            Read(j, target, n.TargetType(), path, depth + 1, document);
            return;
        }
        case TypeKind::Opaque: break;
    }
    throw NotSupportedException("Type '" + t.Name() + "' has no JSON form.");
}

}  // namespace

nlohmann::ordered_json ToJson(const void* value, const TypeDescriptor& type) { return Write(value, type, 0); }

void FromJson(const nlohmann::ordered_json& json, void* value, const TypeDescriptor& type) {
    Read(json, value, type, std::string(), 0, false);
}

void FromJsonDocument(const nlohmann::ordered_json& json, void* value, const TypeDescriptor& type) {
    Read(json, value, type, std::string(), 0, true);
}

}  // namespace engine
