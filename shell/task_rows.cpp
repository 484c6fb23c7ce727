#include "shell/task_rows.h"

#include "core/fixed_text.h"
#include "pim/task_search.h"

namespace quarrix {

void listTaskHits(ResultRowSink& sink, int firstPosition) {
    for (int i = 0; i < taskHitCount; ++i) {
        TaskHit& hit = taskHits[i];
        joinTexts(hit.detailText, kDetailSeparator, {hit.kindLabel, hit.dateText});
        sink.insertRow(firstPosition + i, hit.subject, hit.detailText);
        emptyText(hit.subject);
        emptyText(hit.kindLabel);
        emptyText(hit.dateText);
        emptyText(hit.detailText);
    }
}

void openTaskHit(int index) {
    if (index < 0 || index >= taskHitCount) return;
    displayPimItem(platform::olFolderTasks, taskHits[index].item);
}

}  // namespace quarrix
