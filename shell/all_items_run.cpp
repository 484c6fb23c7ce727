/*
 * Runs the five searches in turn, gathers their hits in combinedRows, and only then writes them to
 * the list. The listing functions of the single searches are reused by handing them a StagingSink
 * in place of the real list. They empty a hit's texts after insertRow, so the sink has to copy
 * them at once.
 */
#include "shell/all_items_run.h"

#include "core/fixed_text.h"
#include "filesearch/all_items_walk.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/task_search.h"
#include "shell/appointment_rows.h"
#include "shell/contact_rows.h"
#include "shell/email_rows.h"
#include "shell/task_rows.h"

namespace quarrix {

CombinedRows combinedRows;
int32_t listedWalkCount;

namespace {

// Appends the rows of every section to combinedRows, in the order they arrive.
class StagingSink : public ResultRowSink {
public:
    void insertRow(int, const char16_t* name, const char16_t* detail) override {
        // Checked before the increment, so the highest index used is 799; rows beyond it are
        // dropped.
        if (combinedRows.count >= kCombinedRowCapacity) return;
        ResultRow& row = combinedRows.rows[combinedRows.count++];
        copyText(row.name, name);
        copyText(row.detail, detail);
    }
};

// The count is taken before markListed and kept, because the next section starts there.
void stageWalkHits(ResultRowSink& staging) {
    const int count = walkHits.pending();
    for (int i = 0; i < count; ++i) staging.insertRow(i, walkHits.rows[i].name, walkHits.rows[i].fullPath);
    listedWalkCount = count;
    walkHits.markListed();
}

}  // namespace

void runAllItemsSearch(const char16_t* query, ResultRowSink& list) {
    // Each engine may upper-case the query it is given, so each gets a copy of its own.
    enum { Walk, Tasks, Appointments, Contacts, Email, Engines };
    char16_t copies[Engines][kQueryUnits];
    for (auto& copy : copies) copyText(copy, query);
    copyText(walkQueryCopy, query);

    searchAllItemsFiles(u"\\", copies[Walk]);
    searchTasks(copies[Tasks]);
    searchAppointments(copies[Appointments]);
    searchContacts(copies[Contacts]);
    searchMessages(copies[Email]);

    StagingSink staging;
    combinedRows.count = 0;
    stageWalkHits(staging);
    // With 3 walk hits and 2 tasks, appointments start at 5. StagingSink ignores these positions,
    // so the order of the calls decides the order of the rows.
    int start = listedWalkCount;
    listTaskHits(staging, start);
    start += taskHitCount;
    listAppointmentHits(staging, start);
    start += appointmentHitCount;
    listContactHits(staging, start);
    start += contactHitCount;
    listEmailHits(staging, start);

    for (int row = 0; row < combinedRows.count; ++row) {
        list.insertRow(row, combinedRows.rows[row].name, combinedRows.rows[row].detail);
    }
    // Only the count is reset; the row texts remain.
    combinedRows.count = 0;
}

}  // namespace quarrix
