#pragma once
// A one-line toast raised from logic. The toast view registers itself as the shower; without one
// the text goes to the log.
#include <functional>
#include <string>

class Toast {
public:
    using Shower = std::function<void(const std::string& text)>;
    static void Show(const std::string& text);
    static void SetShower(Shower shower);
};
