// Opening the item of a tapped row: files in the file explorer, personal-information items
// in the store's viewer, messages in the message detail view.
#include "filesearch/file_search.h"
#include "filesearch/help_search.h"
#include "filesearch/note_search.h"
#include "mail/message_hits.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/task_search.h"
#include "platform/shellexec.h"
#include "resources/resource_ids.h"
#include "shell/all_items_run.h"
#include "shell/appointment_rows.h"
#include "shell/contact_rows.h"
#include "shell/menu_dialogs.h"
#include "shell/message_detail_view.h"
#include "shell/search_run.h"
#include "shell/task_rows.h"

namespace quarrix {

namespace {

void openInFileExplorer(platform::Window owner, const char16_t* path) {
    platform::shellExecute(owner, u"open", u"\\Windows\\fexplore.exe", path, nullptr, platform::kShowNormal);
}

// An "All Items" row: its section (walk hits, tasks, appointments, contacts, emails) and the
// hit's index within it.
void openAllItemsRow(platform::Window mainWindow, int row) {
    if (row < listedWalkCount) {
        openInFileExplorer(mainWindow, combinedRows.rows[row].detail);
        return;
    }
    row -= listedWalkCount;
    if (row < taskHitCount) return openTaskHit(row);
    row -= taskHitCount;
    if (row < appointmentHitCount) return openAppointmentHit(row);
    row -= appointmentHitCount;
    if (row < contactHitCount) return openContactHit(row);
    row -= contactHitCount;
    if (row < messageHitCount) showMessage(mainWindow, row);
}

}  // namespace

void openResult(platform::Window mainWindow) {
    platform::Window list = platform::dialogItem(mainWindow, kResultList);
    const int row = platform::listViewSelectedLast(list);
    // Only a row the last run listed leads to a hit; the list holds exactly those.
    if (row < 0 || row >= platform::listViewRowCount(list) || row >= kCombinedRowCapacity) return;
    switch (listedType) {
    case ItemType::AllItems: openAllItemsRow(mainWindow, row); break;
    case ItemType::FileName:
        if (row < kFileSystemHitRows) openInFileExplorer(mainWindow, fileHits.rows[row].fullPath);
        break;
    case ItemType::Help:
        if (row < kFileSystemHitRows) openInFileExplorer(mainWindow, helpHits.rows[row].openPath);
        break;
    case ItemType::Note:
        if (row < kFileSystemHitRows) openInFileExplorer(mainWindow, noteHits.rows[row].fullPath);
        break;
    case ItemType::Tasks: openTaskHit(row); break;
    case ItemType::Appointment: openAppointmentHit(row); break;
    case ItemType::Contact: openContactHit(row); break;
    case ItemType::Email:
        if (row < messageHitCount) showMessage(mainWindow, row);
        break;
    case ItemType::None: break;
    }
}

}  // namespace quarrix
