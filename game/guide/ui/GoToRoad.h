#pragma once
// The go-to guidance driven from code (script steps, tests): runs one guide and says in a line
// what it did: "points at <element>", "opens <dialog>", the tip "label_ui_tile_unlock_guide", or
// "nothing".
#include <cstdint>
#include <string>

class GoToRoad {
public:
    static std::string GoToSource(int32_t itemKey);
    static std::string GoToElement(int32_t elementId);

private:
    template <class Guide>
    static std::string Run(const std::string& what, Guide&& guide);
};
