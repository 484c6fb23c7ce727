#include "shell/search_run.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "resources/resource_ids.h"
#include "mail/message_search.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/task_search.h"
#include "shell/all_items_run.h"
#include "shell/appointment_rows.h"
#include "shell/contact_rows.h"
#include "shell/email_rows.h"
#include "shell/file_rows.h"
#include "shell/help_note_rows.h"
#include "shell/task_rows.h"
#include "shell/main_window.h"

namespace quarrix {

ItemType listedType = ItemType::None;

namespace {

constexpr int kSubjectColumnPixels = 100;
constexpr int kAttributeColumnPixels = 340;

// Runs the engine of the listed type with its own copy of the query and lists its hits.
void searchAndList(ItemType type, const char16_t* query, ResultRowSink& rows) {
    char16_t queryCopy[kSearchQueryUnits];
    copyText(queryCopy, query);
    switch (type) {
    case ItemType::AllItems:
        runAllItemsSearch(query, rows);
        break;
    case ItemType::FileName:
        runFileNameSearch(queryCopy, rows);
        break;
    case ItemType::Tasks:
        searchTasks(queryCopy);
        listTaskHits(rows, 0);
        break;
    case ItemType::Appointment:
        searchAppointments(queryCopy);
        listAppointmentHits(rows, 0);
        break;
    case ItemType::Contact:
        searchContacts(queryCopy);
        listContactHits(rows, 0);
        break;
    case ItemType::Help:
        runHelpSearch(queryCopy, rows);
        break;
    case ItemType::Email:
        searchMessages(queryCopy);
        listEmailHits(rows, 0);
        break;
    case ItemType::Note:
        runNoteSearch(queryCopy, rows);
        break;
    case ItemType::None:
        break;
    }
}

bool isItemType(ItemType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < kItemTypeCount;
}

}  // namespace

void addResultColumns(platform::Window mainWindow) {
    platform::Window list = platform::dialogItem(mainWindow, kResultList);
    platform::listViewInsertColumn(list, 0, u" Subject", kSubjectColumnPixels);
    platform::listViewInsertColumn(list, 1, u"Attribute", kAttributeColumnPixels);
}

void insertResultRow(platform::Window list, int position, const char16_t* name, const char16_t* detail) {
    const int row = platform::listViewInsertRow(list, position, name);
    platform::listViewSetText(list, row, 1, detail);
    platform::listViewSetFullRowSelect(list, true);
}

void runSearch(platform::Window mainWindow) {
    listedType = currentType;
    platform::Window list = platform::dialogItem(mainWindow, kResultList);
    platform::listViewDeleteAll(list);
    platform::listViewSetRedraw(list, true);

    char16_t query[kSearchQueryUnits];
    platform::getControlText(platform::dialogItem(mainWindow, kQueryBox), query, kSearchQueryUnits);
    if (query[0] == 0) return;
    searchOptions.matchCase = platform::checkState(platform::dialogItem(mainWindow, kMatchCaseBox)) == 1 ? 1 : 0;
    if (!isItemType(listedType)) return;

    ResultListSink rows(list);
    searchAndList(listedType, query, rows);
}

}  // namespace quarrix
