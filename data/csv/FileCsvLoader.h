#pragma once
// Loads a table's whole text.
#include <string>

namespace StandardAsset::CsvTable {

class ICsvLoader {
public:
    virtual ~ICsvLoader() = default;
    virtual std::string LoadTable(const std::string& path) = 0;
};

// The file's lines joined by single line feeds, none at the end; UTF-8 unless a byte order
// mark says otherwise.
class FileCsvLoader : public ICsvLoader {
public:
    std::string LoadTable(const std::string& path) override;
};

}  // namespace StandardAsset::CsvTable
