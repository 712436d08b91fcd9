#pragma once
// Path text helpers ('/' separated), with the semantics of the managed runtime's Path class.
#include <string>
#include <string_view>

namespace engine {

class Path {
public:
    // a + "/" + b; b alone when it is rooted; a alone when b is empty.
    static std::string Combine(std::string_view a, std::string_view b);
    static std::string Combine(std::string_view a, std::string_view b, std::string_view c) {
        return Combine(Combine(a, b), c);
    }
    static bool IsPathRooted(std::string_view path) { return !path.empty() && path.front() == '/'; }
    // Text after the last '/'.
    static std::string GetFileName(std::string_view path);
    // Text before the last '/' ("" when there is none; "/" for a file at the root).
    static std::string GetDirectoryName(std::string_view path);
    // ".ext" of the file name, or "".
    static std::string GetExtension(std::string_view path);
    static std::string GetFileNameWithoutExtension(std::string_view path);
};

}  // namespace engine
