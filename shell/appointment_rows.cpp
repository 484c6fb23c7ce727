/*
 * Turns the hits of the last appointment search into rows and opens one on request. Listing
 * empties the texts but keeps the item and the count, so an index stays good for opening.
 */
#include "shell/appointment_rows.h"

#include "core/fixed_text.h"
#include "pim/appointment_search.h"

namespace quarrix {

void listAppointmentHits(ResultRowSink& sink, int firstPosition) {
    for (int i = 0; i < appointmentHitCount; ++i) {
        AppointmentHit& hit = appointmentHits[i];
        joinTexts(hit.detailText, kDetailSeparator, {hit.location, hit.dateText, hit.categories});
        sink.insertRow(firstPosition + i, hit.subject, hit.detailText);
        emptyText(hit.subject);
        emptyText(hit.location);
        emptyText(hit.dateText);
        emptyText(hit.categories);
        emptyText(hit.detailText);
    }
}

// The index counts from 0 within the appointments, without firstPosition.
void openAppointmentHit(int index) {
    if (index < 0 || index >= appointmentHitCount) return;
    displayPimItem(platform::olFolderCalendar, appointmentHits[index].item);
}

}  // namespace quarrix
