#pragma once
// Rows of a comma-separated file: the writer quotes cells holding a comma or a double quote
// (inner quotes doubled); the reader reads that form back.
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace CsvHandle {

class CsvRow : public std::vector<std::string> {
public:
    using std::vector<std::string>::vector;
    std::string LineText;  // the row's formatted line
};

class CsvFileWriter {
public:
    explicit CsvFileWriter(std::ostream& stream);
    // Creates the file anew, or appends to an existing one.
    explicit CsvFileWriter(const std::string& fileName, bool append = false);

    // Sets row.LineText; nothing for an absent row.
    static void FormatRow(CsvRow* row);
    // FormatRow, then the line and a line feed.
    void WriteRow(CsvRow& row);
    // The same as WriteRow.
    void ReplaceRow(int index, CsvRow& row);
    void Flush();

private:
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
};

class CsvFileReader {
public:
    explicit CsvFileReader(std::istream& stream);
    explicit CsvFileReader(const std::string& fileName);

    // The next row (quoted fields may span lines); false at the end of the input.
    bool ReadRow(CsvRow& row);

private:
    std::unique_ptr<std::ifstream> file_;
    std::istream* in_;
};

}  // namespace CsvHandle
