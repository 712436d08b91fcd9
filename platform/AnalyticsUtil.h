#pragma once
// Analytics events of the client. Least form: events go to an optional observer (the
// analytics relays and tests attach one).
#include <functional>
#include <optional>
#include <string>

class AnalyticsUtil {
public:
    using Observer = std::function<void(const std::string& name, const std::optional<std::string>& parameter,
                                        const std::optional<std::string>& extra)>;
    static void SendEvent(const std::string& name, const std::optional<std::string>& parameter = std::nullopt,
                          const std::optional<std::string>& extra = std::nullopt);
    static void SetObserver(Observer observer);
};
