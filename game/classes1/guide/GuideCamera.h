#pragma once
// The homeland's guide camera (least form: the roles it was asked to focus on, in order; a
// focus on a role that is not in the scene shows nothing and gives false).
#include <cstdint>
#include <functional>
#include <vector>

class GuideCamera {
public:
    // Whether a role of that id is in the scene (wired by the homeland scene).
    static inline std::function<bool(int32_t roleId)> HasRole;
    static inline std::vector<int32_t> Focused;
    static bool FocusOnRole(int32_t roleId) {
        if (!HasRole || !HasRole(roleId)) return false;
        Focused.push_back(roleId);
        return true;
    }
    static void Reset() {
        HasRole = nullptr;
        Focused.clear();
    }
};
