/*
 * Searches the tasks folder and fills the shared taskHits table, replacing the previous results.
 * The query is folded once, then the walk hands each item to a callback that tests it and, on a
 * match, writes one row. The callback's return value says whether the walk goes on.
 */
#include "pim/task_search.h"

#include <string>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "pim/item_date_text.h"
#include "pim/pim_folder_walk.h"
#include "pim/property_match.h"

namespace quarrix {

TaskHit taskHits[kTaskHitRows];
int32_t taskHitCount = 0;

void searchTasks(char16_t* query) {
    taskHitCount = 0;
    const bool foldCase = foldQueryForSearch(query);
    std::u16string subject;
    std::u16string text;
    walkPimFolder(platform::olFolderTasks, [&](int position, platform::IPOutlookItem& item) {
        const platform::ITask* task = item.asTask();
        if (task == nullptr) return true;
        // The subject is kept as read; the test folds a copy.
        const bool hasSubject = task->getText(platform::TaskProperty::Subject, subject);
        text = subject;
        // The notes are read only when the subject does not match and the option is 1; they
        // overwrite text, while subject stays intact for the row.
        const bool matches = (hasSubject && textPropertyHolds(text, query, foldCase)) ||
                             (searchOptions.taskNotes == 1 && task->getText(platform::TaskProperty::Body, text) &&
                              textPropertyHolds(text, query, foldCase));
        if (!matches) return true;

        platform::DATE startDate = 0;
        platform::DATE dueDate = 0;
        const bool startGiven = task->get_StartDate(startDate);
        const bool dueGiven = task->get_DueDate(dueDate);
        platform::SYSTEMTIME start{};
        platform::SYSTEMTIME due{};
        const bool hasStart = storeDateFields(startGiven, startDate, start);
        const bool hasDue = storeDateFields(dueGiven, dueDate, due);
        // A row is taken only after a match, so the rows in use stay contiguous from 0.
        TaskHit& hit = taskHits[taskHitCount++];
        copyText(hit.subject, subject.c_str());
        copyText(hit.kindLabel, u"Task");
        formatItemDateRange(hasStart ? &start : nullptr, hasDue ? &due : nullptr, hit.dateText);
        emptyText(hit.detailText);
        recordItemRef(hit.item, position, *task);
        // The hundredth hit fills row 99 and makes the count 100, which ends the walk before a row
        // past the table is taken.
        return taskHitCount < kTaskHitRows;
    });
}

}  // namespace quarrix
