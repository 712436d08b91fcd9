#pragma once
// Element tags that the client tests by name (configuration gives elements their tags).

namespace Core::Model::WorldV2::Element {

class ElementTag {
public:
    ElementTag() = delete;
    static constexpr const char* Landmark = "landmark";
    static constexpr const char* VisibleWhenLocked = "visible_when_locked";
};

}  // namespace Core::Model::WorldV2::Element
