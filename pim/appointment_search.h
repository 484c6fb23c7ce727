// "Appointment": appointments whose subject, location, categories or (when chosen) notes
// hold the query, optionally only those starting on or before, or after, a chosen day.
#pragma once

#include <cstdint>

#include "pim/pim_item_ref.h"

namespace quarrix {

constexpr int kAppointmentHitRows = 100;

struct AppointmentHit {
    char16_t subject[30];
    char16_t location[30];
    char16_t dateText[40];
    char16_t categories[20];
    char16_t detailText[120];
    PimItemRef item;
};

extern AppointmentHit appointmentHits[kAppointmentHitRows];
extern int32_t appointmentHitCount;

// Fills appointmentHits from the calendar folder. With matchCase 0 the query comes back
// upper-cased. An appointment without a start passes neither "Before" nor "After".
void searchAppointments(char16_t* query);

}  // namespace quarrix
