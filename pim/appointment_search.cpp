/*
 * Searches the calendar folder in one pass and fills the global table appointmentHits, starting it
 * afresh at each call. The query is prepared once before the walk, and the resulting foldCase goes
 * with it into every comparison. Each appointment passes the text test, then the day filter, and
 * is copied into a row after both. A single string serves as scratch space for all property reads.
 */
#include "pim/appointment_search.h"

#include <string>

#include "core/date_text.h"
#include "core/fixed_text.h"
#include "core/search_options.h"
#include "pim/item_date_text.h"
#include "pim/pim_folder_walk.h"
#include "pim/property_match.h"

namespace quarrix {

// The first appointmentHitCount rows belong to the latest search; rows beyond may still hold older
// hits.
AppointmentHit appointmentHits[kAppointmentHitRows];
int32_t appointmentHitCount = 0;

namespace {

using platform::AppointmentProperty;

bool textMatches(const platform::IAppointment& appointment, const char16_t* query, bool foldCase, std::u16string& text) {
    for (AppointmentProperty property :
         {AppointmentProperty::Subject, AppointmentProperty::Location, AppointmentProperty::Categories}) {
        if (appointment.getText(property, text) && textPropertyHolds(text, query, foldCase)) return true;
    }
    // The notes come last, so they are fetched only when chosen and when no shorter field has
    // matched.
    return searchOptions.apptNotes == 1 && appointment.getText(AppointmentProperty::Body, text) &&
           textPropertyHolds(text, query, foldCase);
}

bool startPasses(const platform::SYSTEMTIME* start) {
    switch (searchOptions.apptDateMode) {
    case DateMode::NoDate: return true;
    // The chosen day itself belongs to "Before": with 10 May chosen, a start on 10 May passes here
    // and one on 11 May passes "After".
    case DateMode::Before: return start != nullptr && isLaterDay(*start, searchOptions.apptDate) == 0;
    case DateMode::After: return start != nullptr && isLaterDay(*start, searchOptions.apptDate) == 1;
    default: return false;
    }
}

}  // namespace

void searchAppointments(char16_t* query) {
    appointmentHitCount = 0;
    const bool foldCase = foldQueryForSearch(query);
    std::u16string text;
    walkPimFolder(platform::olFolderCalendar, [&](int position, platform::IPOutlookItem& item) {
        const platform::IAppointment* appointment = item.asAppointment();
        if (appointment == nullptr) return true;
        // The dates are read only for an item whose texts hold the query.
        if (!textMatches(*appointment, query, foldCase, text)) return true;
        platform::DATE startDate = 0;
        platform::DATE endDate = 0;
        const bool startGiven = appointment->get_Start(startDate);
        const bool endGiven = appointment->get_End(endDate);
        platform::SYSTEMTIME start{};
        platform::SYSTEMTIME end{};
        const bool hasStart = storeDateFields(startGiven, startDate, start);
        const bool hasEnd = storeDateFields(endGiven, endDate, end);
        // Filtering before the counter moves means a rejected appointment uses up no row.
        if (!startPasses(hasStart ? &start : nullptr)) return true;

        AppointmentHit& hit = appointmentHits[appointmentHitCount++];
        // The texts are read again because textMatches leaves in text whatever property it tried
        // last.
        appointment->getText(AppointmentProperty::Subject, text);
        copyText(hit.subject, text.c_str());
        appointment->getText(AppointmentProperty::Location, text);
        copyText(hit.location, text.c_str());
        appointment->getText(AppointmentProperty::Categories, text);
        copyText(hit.categories, text.c_str());
        formatItemDateRange(hasStart ? &start : nullptr, hasEnd ? &end : nullptr, hit.dateText);
        emptyText(hit.detailText);
        recordItemRef(hit.item, position, *appointment);
        // Filling row 99 brings the count to 100 and ends the walk, which keeps the index above
        // within the table.
        return appointmentHitCount < kAppointmentHitRows;
    });
}

}  // namespace quarrix
