#include "data/csv/CsvFile.h"

#include <istream>
#include <ostream>

#include "engine/base/Exceptions.h"

namespace CsvHandle {

CsvFileWriter::CsvFileWriter(std::ostream& stream) : out_(&stream) {}

CsvFileWriter::CsvFileWriter(const std::string& fileName, bool append)
    : file_(std::make_unique<std::ofstream>(fileName, std::ios::binary | (append ? std::ios::app : std::ios::trunc))),
      out_(file_.get()) {
    if (!*file_) throw engine::IOException("Could not open '" + fileName + "' for writing.");
}

void CsvFileWriter::FormatRow(CsvRow* row) {
    if (!row) return;
    std::string line;
    bool first = true;
    for (const std::string& cell : *row) {
        if (!first) line.push_back(',');
        first = false;
        if (cell.find_first_of("\",") == std::string::npos) {
            line += cell;
            continue;
        }
        line.push_back('"');
        for (char c : cell) {
            if (c == '"') line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    row->LineText = std::move(line);
}

void CsvFileWriter::WriteRow(CsvRow& row) {
    FormatRow(&row);
    *out_ << row.LineText << '\n';
}

void CsvFileWriter::ReplaceRow(int, CsvRow& row) { WriteRow(row); }

void CsvFileWriter::Flush() { out_->flush(); }

CsvFileReader::CsvFileReader(std::istream& stream) : in_(&stream) {}

CsvFileReader::CsvFileReader(const std::string& fileName)
    : file_(std::make_unique<std::ifstream>(fileName, std::ios::binary)), in_(file_.get()) {
    if (!*file_) throw engine::IOException("Could not open '" + fileName + "' for reading.");
}

bool CsvFileReader::ReadRow(CsvRow& row) {
    row.clear();
    std::string line;
    if (!std::getline(*in_, line)) return false;
    std::string cell;
    bool quoted = false;
    size_t i = 0;
    row.LineText.clear();
    while (true) {
        if (!line.empty() && line.back() == '\r' && !quoted) line.pop_back();
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                if (c == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell.push_back('"');
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    cell.push_back(c);
                }
            } else if (c == '"' && cell.empty()) {
                quoted = true;
            } else if (c == ',') {
                row.push_back(std::move(cell));
                cell.clear();
            } else {
                cell.push_back(c);
            }
        }
        row.LineText += line;
        if (!quoted) break;
        std::string more;
        if (!std::getline(*in_, more)) break;  // an unclosed field ends with the input
        cell.push_back('\n');
        row.LineText.push_back('\n');
        line = std::move(more);
        i = 0;
    }
    row.push_back(std::move(cell));
    return true;
}

}  // namespace CsvHandle
