#include "data/csv/FileCsvLoader.h"

#include "data/csv/CsvHelper.h"

namespace StandardAsset::CsvTable {

std::string FileCsvLoader::LoadTable(const std::string& path) {
    const std::string text = CsvHandle::CsvHelper::ReadAllText(path, CsvHandle::TextEncoding::UTF8);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    bool first = true;
    // Lines end at LF, CR LF or CR; a final line end opens no further line.
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (!first) out.push_back('\n');
        first = false;
        out.append(text, pos, stop - pos);
        pos = stop;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
        }
    }
    return out;
}

}  // namespace StandardAsset::CsvTable
