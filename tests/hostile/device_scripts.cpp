/*
 * Builds the text scripts that drive the host and reads its printed output back into rows. The
 * builders return whole lines ending in a newline, so their results can be joined in any number:
 * options first, then a search, then taps on the rows it listed. The readers rely on the dump that
 * searchLines asks for before the rows.
 */
#include "tests/hostile/device_scripts.h"

#include <sstream>

namespace testing_support {

namespace {

constexpr int kTypeList = 1062;
constexpr int kQueryBox = 1041;
constexpr int kResultList = 1051;
constexpr int kGo = 40013;
constexpr int kOk = 1;

// Each box is tapped once, which toggles it, so the lines widen a search only when run once on a
// host whose boxes start unticked.
std::string optionsDialog(int type, std::initializer_list<int> boxes) {
    std::string lines = "select " + std::to_string(kTypeList) + " " + std::to_string(type) + "\nmenu 0\n";
    for (int box : boxes) lines += "tap " + std::to_string(box) + "\n";
    return lines + "command " + std::to_string(kOk) + "\n";
}

// A row is one or more digits followed directly by a tab: "12\tplan" passes, "12 plan" and
// "\tplan" do not.
bool isRowLine(const std::string& line) {
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && digits < line.size() && line[digits] == '\t';
}

}  // namespace

std::string widenOptionsLines() {
    return optionsDialog(1, {1133}) +              // every file
           optionsDialog(2, {1040}) +              // task notes
           optionsDialog(3, {1004}) +              // appointment notes
           optionsDialog(4, {1021, 1022, 1023}) +  // e-mail and web, notes, categories
           optionsDialog(6, {1054});               // message bodies
}

// The query goes into the script as it is, so it must not hold a line break.
std::string searchLines(int type, const std::string& query) {
    return "select " + std::to_string(kTypeList) + " " + std::to_string(type) + "\ntype " + std::to_string(kQueryBox) +
           " " + query + "\ncommand " + std::to_string(kGo) + "\ndump\nrows " + std::to_string(kResultList) + "\n";
}

std::string openLines(int rows, int messageRows) {
    std::string lines;
    for (int row = 0; row < rows; ++row) {
        lines += "tap-row " + std::to_string(kResultList) + " " + std::to_string(row) + "\n";
        // With 5 rows and 2 message rows, rows 3 and 4 get the dump and the OK; without that OK
        // the next tap would meet the open message view.
        if (row >= rows - messageRows) lines += "dump\ncommand " + std::to_string(kOk) + "\n";
    }
    return lines;
}

std::vector<std::vector<std::string>> rowsPerType(const std::string& out) {
    // A listing with no rows prints nothing, so each search's dump opens its block.
    std::vector<std::vector<std::string>> blocks;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Row lines before the first dump belong to no search and are dropped.
        if (line.rfind("dialog ", 0) == 0) blocks.emplace_back();
        else if (isRowLine(line) && !blocks.empty()) blocks.back().push_back(line);
    }
    return blocks;
}

std::vector<std::string> listedRows(const std::string& out) {
    const auto blocks = rowsPerType(out);
    // No dump at all gives an empty list, the same as a search without rows.
    return blocks.empty() ? std::vector<std::string>{} : blocks.back();
}

bool anyRowHolds(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
