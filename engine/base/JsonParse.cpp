/*
 * Builds an ordered JSON value from the library's SAX events. Parse hands the text to sax_parse,
 * which drives a Builder: start events note the stack heights, scalars are pushed, and end events
 * replace everything above the noted height with one finished container. A complete document
 * therefore leaves exactly one value, which Result moves out, so a Builder serves a single parse.
 */
#include "engine/base/JsonParse.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The library's SAX events onto two stacks shared by every open container (their values, and
// the keys of the open objects); a container that ends takes its part of them in one go. The
// stacks keep their room through the parse, so a document costs its containers and long strings.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit Builder(bool throwErrors) : throwErrors_(throwErrors) {}

    bool null() { return Push(Json(nullptr)); }
    bool boolean(bool v) { return Push(Json(v)); }
    bool number_integer(number_integer_t v) { return Push(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Push(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Push(Json(v)); }
    bool string(string_t& v) { return Push(Json(v)); }
    bool binary(binary_t& v) { return Push(Json::binary(v)); }

    bool start_object(std::size_t) {
        // For {"a":1,"b":[2,3]} the object notes heights 0,0 and the array 1,2. The array's end
        // takes values 1 and 2 of the stack and pushes itself at index 1, so the object's end
        // finds two values for its two keys.
        open_.push_back({values_.size(), keys_.size()});
        return true;
    }
    bool key(string_t& k) {
        keys_.push_back(k);
        return true;
    }
    bool end_object() {
        const Open open = open_.back();
        open_.pop_back();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(values_.size() - open.values);
        // Values and keys advance in step because nested containers have already shrunk to one
        // value each and removed their own keys.
        for (size_t i = open.values, k = open.keys; i < values_.size(); ++i, ++k) {
            // The search runs over the members built so far, not over keys_, whose strings are
            // moved out as members are added. {"a":1,"b":2,"a":3} gives a=3, then b=2.
            Json* same = nullptr;
            for (auto& member : members)
                if (member.first == keys_[k]) {
                    same = &member.second;
                    break;
                }
            if (same)
                *same = std::move(values_[i]);
            else
                members.emplace_back(std::move(keys_[k]), std::move(values_[i]));
        }
        // The moved-from leftovers must go before the push, so that the finished object lands
        // where its first member value was.
        values_.resize(open.values);
        keys_.resize(open.keys);
        return Push(std::move(object));
    }
    bool start_array(std::size_t) {
        open_.push_back({values_.size(), keys_.size()});
        return true;
    }
    bool end_array() {
        const Open open = open_.back();
        open_.pop_back();
        Json array(Json::value_t::array);
        auto& items = array.get_ref<Json::array_t&>();
        items.reserve(values_.size() - open.values);
        for (size_t i = open.values; i < values_.size(); ++i) items.push_back(std::move(values_[i]));
        values_.resize(open.values);
        return Push(std::move(array));
    }

    // The parser hands over the error the library's own reader throws, as its own type.
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& e) {
        failed_ = true;
        if (throwErrors_) throw e;
        // Returning false tells the parser to stop.
        return false;
    }

    Json Result() {
        // The failure flag is needed besides the count, since an error after a complete value can
        // leave one value on the stack.
        if (failed_ || values_.size() != 1) return Json(Json::value_t::discarded);
        return std::move(values_.front());
    }

private:
    struct Open {
        size_t values, keys;
    };

    bool Push(Json value) {
        values_.push_back(std::move(value));
        return true;
    }

    bool throwErrors_;
    bool failed_ = false;
    std::vector<Json> values_;
    std::vector<string_t> keys_;
    std::vector<Open> open_;
};

Json Parse(std::string_view text, bool throwErrors) {
    Builder builder(throwErrors);
    // The returned flag is not needed, as the builder records a failure itself.
    Json::sax_parse(text, &builder);
    return builder.Result();
}

}  // namespace

Json ParseOrderedJson(std::string_view text) { return Parse(text, true); }
Json TryParseOrderedJson(std::string_view text) { return Parse(text, false); }

}  // namespace engine
