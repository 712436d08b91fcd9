#include "engine/io/ZipArchive.h"

#include <zip.h>

#include <unordered_map>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"

namespace engine {

struct ZipArchive::Impl {
    std::vector<uint8_t> bytes;
    ZipLimits limits;
    zip_t* archive = nullptr;
    std::vector<std::string> names;
    std::unordered_map<std::string, zip_uint64_t> index;
    uint64_t unpackedTotal = 0;

    ~Impl() {
        if (archive) zip_discard(archive);
    }
};

namespace {
[[noreturn]] void Fail(const std::string& why) { throw IOException("zip: " + why); }
}  // namespace

bool ZipArchive::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    return true;
}

ZipArchive::ZipArchive(std::vector<uint8_t> bytes, ZipLimits limits) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.bytes = std::move(bytes);
    s.limits = limits;
    if (s.bytes.empty()) Fail("no bytes: not a ZIP archive");  // libzip would take them as an empty archive
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(s.bytes.data(), s.bytes.size(), 0, &error);
    if (!source) {
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail(why);
    }
    s.archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!s.archive) {
        zip_source_free(source);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail("not a ZIP archive (" + why + ")");
    }
    zip_error_fini(&error);
    zip_int64_t count = zip_get_num_entries(s.archive, 0);
    if (count < 0) Fail("unreadable entry count");
    if (static_cast<uint64_t>(count) > s.limits.maxEntries)
        Fail(std::to_string(count) + " entries, more than " + std::to_string(s.limits.maxEntries));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip_get_name(s.archive, i, ZIP_FL_ENC_GUESS);
        if (!raw) Fail("unreadable name of entry " + std::to_string(i));
        std::string name = raw;
        if (!IsSafeName(name)) {
            Log::Warning("zip: entry '" + name + "' left out (absolute or with '..')");
            continue;
        }
        if (s.index.emplace(name, i).second) s.names.push_back(std::move(name));
    }
}

ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;

bool ZipArchive::Contains(std::string_view name) const { return impl_->index.count(std::string(name)) != 0; }

std::vector<std::string> ZipArchive::Names() const { return impl_->names; }

std::optional<std::string> ZipArchive::Read(std::string_view name) {
    Impl& s = *impl_;
    auto it = s.index.find(std::string(name));
    if (it == s.index.end()) return std::nullopt;
    const std::string label = "entry '" + it->first + "'";
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(s.archive, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Fail(label + ": unreadable header");
    const uint64_t size = st.size;
    if (size > s.limits.maxEntryBytes)
        Fail(label + ": " + std::to_string(size) + " unpacked bytes, more than " + std::to_string(s.limits.maxEntryBytes));
    if (size > s.limits.maxTotalBytes - std::min(s.unpackedTotal, s.limits.maxTotalBytes))
        Fail(label + ": unpacked total over " + std::to_string(s.limits.maxTotalBytes) + " bytes");
    if (size > s.limits.ratioFloorBytes && (st.valid & ZIP_STAT_COMP_SIZE) &&
        (st.comp_size == 0 || size / st.comp_size > s.limits.maxRatio))
        Fail(label + ": packed more than " + std::to_string(s.limits.maxRatio) + " to 1");
    zip_file_t* file = zip_fopen_index(s.archive, it->second, 0);
    if (!file) Fail(label + ": " + zip_strerror(s.archive));
    std::string out(size, '\0');
    zip_int64_t got = size ? zip_fread(file, out.data(), size) : 0;
    char extra;
    zip_int64_t beyond = (got == static_cast<zip_int64_t>(size)) ? zip_fread(file, &extra, 1) : 0;
    std::string why = got < 0 || beyond < 0 ? zip_file_strerror(file) : std::string();
    zip_fclose(file);
    if (got < 0 || beyond < 0) Fail(label + ": " + why);
    if (static_cast<uint64_t>(got) != size || beyond != 0) Fail(label + ": size differs from its header");
    s.unpackedTotal += size;
    return out;
}

}  // namespace engine
