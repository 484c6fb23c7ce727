// Automation scripts that search every item type and open every listed row, and readers of
// what the host printed for them.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The item types in the order of the type list.
constexpr int kAllItems = 0;
constexpr int kEmail = 6;
constexpr int kItemTypeCount = 8;

// Ticks every option that widens a search (all files, notes, e-mail and web, categories,
// message bodies), so each search reads every field it can.
std::string widenOptionsLines();

// Chooses the type, types the query, taps "Go", dumps the window and prints the rows.
std::string searchLines(int type, const std::string& query);

// Taps every row of a listing of `rows` rows; the last `messageRows` of them open the
// message view, which is closed again with its OK.
std::string openLines(int rows, int messageRows);

// The rows printed by the last `rows` line of a block of output, one per row.
std::vector<std::string> listedRows(const std::string& out);

// The rows of each listing, in the order of the searchLines that printed them.
std::vector<std::vector<std::string>> rowsPerType(const std::string& out);

bool anyRowHolds(const std::vector<std::string>& rows, const std::string& text);

}  // namespace testing_support
