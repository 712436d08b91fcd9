/*
 * Writes the given files through libzip into a growable memory source, then reads that source back
 * as bytes. A libzip step that is checked and fails throws runtime_error.
 */
#pragma once
// Builds a ZIP archive in memory with libzip, for tests.
#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct ZipFile {
    std::string name;
    std::string content;
    bool store = false;  // stored instead of deflated
};

inline std::vector<uint8_t> MakeZip(const std::vector<ZipFile>& files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("zip buffer");
    // Closing the archive releases its reference to the source; this extra one keeps the finished
    // bytes readable until zip_source_free.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip open");
    for (const auto& f : files) {
        // The final 0 leaves ownership with the caller and libzip reads the content only in
        // zip_close, so files must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, f.content.data(), f.content.size(), 0);
        // With the overwrite flag, a repeated name replaces the earlier entry instead of failing.
        zip_int64_t index = zip_file_add(archive, f.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) throw std::runtime_error("zip add " + f.name);
        zip_set_file_compression(archive, index, f.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip close");
    std::vector<uint8_t> out;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

}  // namespace test
