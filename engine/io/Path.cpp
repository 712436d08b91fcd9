/*
 * Path helpers that work on text alone: '/' is the separator, the disk is not read, and "." and
 * ".." parts stay as they are.
 */
#include "engine/io/Path.h"

namespace engine {

std::string Path::Combine(std::string_view a, std::string_view b) {
    if (b.empty()) return std::string(a);
    if (a.empty() || IsPathRooted(b)) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string Path::GetFileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::GetDirectoryName(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string Path::GetExtension(std::string_view path) {
    std::string name = GetFileName(path);
    // The search covers the file name alone, so "/a.b/c" has no extension. "x.tar.gz" gives ".gz",
    // "x." gives "" and ".profile" gives ".profile".
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    std::string name = GetFileName(path);
    size_t dot = name.rfind('.');
    // "x.tar.gz" gives "x.tar", and ".profile" gives "".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace engine
