#pragma once
// Request framing and list reconciliation shared by the social services.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"

namespace google::protobuf {
class MessageLite;
}

namespace Com::Vantor::SocialSdk {

class WSUtils {
public:
    // Positions into the lists given to CheckDiff.
    struct DiffResult {
        std::vector<int32_t> aInBNot;  // in a, key missing from b
        std::vector<int32_t> bInANot;  // in b, key missing from a
        std::vector<int32_t> changes;  // in a, key in both but records differ
    };

    // The encoded request frame: Req{identifier = the websocket's send identifier,
    // sendMsgReq{event, topic, data = message's encoding when given}}.
    static std::string Wrap(int32_t topicType, const std::string& eventName, const google::protobuf::MessageLite* message);
    // The same with an explicit identifier (no websocket needed).
    static std::string Wrap(int32_t identifier, int32_t topicType, const std::string& eventName,
                            const google::protobuf::MessageLite* message);

    // Wraps the message and hands the frame to the kit's WebSocket; without one the request is
    // dropped with a warning naming the event.
    static void Send(int32_t topicType, const std::string& eventName, const google::protobuf::MessageLite* message);

    // Compares a server list `a` with local rows `b` by key. A key found twice in one list fails
    // with ArgumentException before anything is returned.
    template <class T, class K>
    static DiffResult CheckDiff(const std::vector<T>& a, const std::vector<T>& b, const std::function<K(const T&)>& compare) {
        engine::Dictionary<K, int32_t> mapA = Index(a, compare);
        engine::Dictionary<K, int32_t> mapB = Index(b, compare);
        DiffResult result;
        for (const auto& [key, i] : mapA) {
            const int32_t* j = mapB.Find(key);
            if (!j) result.aInBNot.push_back(i);
            else if (!(a[size_t(i)] == b[size_t(*j)])) result.changes.push_back(i);
        }
        for (const auto& [key, j] : mapB)
            if (!mapA.ContainsKey(key)) result.bInANot.push_back(j);
        return result;
    }

    // Keeps one record per key, the later entry winning at the earlier one's place; logs one
    // warning when any key repeated. Callers run it on server lists before CheckDiff.
    template <class T, class K>
    static std::vector<T> DistinctByKey(std::vector<T> list, const std::function<K(const T&)>& key, const char* what) {
        engine::Dictionary<K, size_t> seen;
        std::vector<T> out;
        out.reserve(list.size());
        bool repeated = false;
        for (T& item : list) {
            K k = key(item);
            if (size_t* at = seen.Find(k)) {
                out[*at] = std::move(item);
                repeated = true;
            } else {
                seen.Set(k, out.size());
                out.push_back(std::move(item));
            }
        }
        if (repeated) engine::Log::Warning(std::string("repeated keys in server list: ") + what);
        return out;
    }

private:
    template <class T, class K>
    static engine::Dictionary<K, int32_t> Index(const std::vector<T>& list, const std::function<K(const T&)>& compare) {
        engine::Dictionary<K, int32_t> map;
        for (size_t i = 0; i < list.size(); ++i) {
            K key = compare(list[i]);
            if (map.ContainsKey(key)) throw engine::ArgumentException("An item with the same key has already been added.");
            map.Set(key, int32_t(i));
        }
        return map;
    }
};

}  // namespace Com::Vantor::SocialSdk
