// The search run behind "Go": the request, the engine of the chosen type, the result list.
#pragma once

#include <cstddef>

#include "platform/ui.h"
#include "shell/item_type.h"
#include "shell/result_rows.h"

namespace quarrix {

// The query as the run reads it: 29 characters and the terminator.
constexpr std::size_t kSearchQueryUnits = 30;

// The type whose hits the result list shows: currentType at the last "Go".
extern ItemType listedType;

// Reads the request from the main window, runs the engine of currentType and lists its hits.
void runSearch(platform::Window mainWindow);

// The result list's two columns, " Subject" and "Attribute".
void addResultColumns(platform::Window mainWindow);

// Inserts a row at position with name in the first column and detail in the second.
void insertResultRow(platform::Window list, int position, const char16_t* name, const char16_t* detail);

// Rows that go straight into the result list.
class ResultListSink : public ResultRowSink {
public:
    explicit ResultListSink(platform::Window list) : list_(list) {}
    void insertRow(int position, const char16_t* name, const char16_t* detail) override {
        insertResultRow(list_, position, name, detail);
    }

private:
    platform::Window list_;
};

}  // namespace quarrix
