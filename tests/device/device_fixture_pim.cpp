// Contacts, appointments and tasks of the fixture device. The query words the scripts use:
// "Lisbon" (two of each kind, plus one found only in notes) and "harbour" (one task, no
// appointment, three contacts, each in another group).
#include "tests/device/device_fixture_parts.h"

namespace testing_support {

namespace {

// The adjacent literals join into one text of five cards. "Lisbon" is in Silva's address, Costa's
// company and Weber's note; "harbour" is in Harbourne's surname, Costa's company and Ng's street.
// Costa therefore answers both words, and changing any of these fields shifts the results of
// searches for them.
constexpr const char* kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-silva\r\nN:Silva;Ana;;;\r\nFN:Ana Silva\r\n"
    "ORG:Tejo Imports\r\nTEL;TYPE=WORK,VOICE:+351 21 555 0101\r\n"
    "ADR;TYPE=HOME:;;Rua Augusta 10;Lisbon;;;\r\nEMAIL:ana.silva@example.pt\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-harbourne\r\nN:Harbourne;Kate;;;\r\nFN:Kate Harbourne\r\n"
    "EMAIL:kate@example.co.uk\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-weber\r\nN:Weber;Jonas;;;\r\nFN:Jonas Weber\r\n"
    "NOTE:Met at the Lisbon fair\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-costa\r\nN:Costa;Rui;;;\r\nFN:Rui Costa\r\n"
    "ORG:Lisbon Harbour Authority\r\nTEL;TYPE=WORK,VOICE:(021) 555-0199\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-ng\r\nN:Ng;Lee;;;\r\nFN:Lee Ng\r\n"
    "ADR;TYPE=HOME:;;3 Harbour Road;Bristol;;;\r\nEND:VCARD\r\n";

// "Lisbon" is in the flight's summary and the dinner's location, but for the meeting it is in the
// description alone. The events stand out of time order: 12 May, then 11 May, then 13 May, so file
// order and date order give different lists.
constexpr const char* kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quarrix tests//EN\r\n"
    "BEGIN:VEVENT\r\nUID:appt-flight\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Flight to Lisbon\r\n"
    "LOCATION:Airport\r\nCATEGORIES:Travel\r\nDTSTART:20060512T080000Z\r\nDTEND:20060512T103000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:appt-meeting\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Team meeting\r\n"
    "LOCATION:Room 4\r\nDESCRIPTION:Agenda: the Lisbon office\r\nDTSTART:20060511T090000Z\r\n"
    "DTEND:20060511T100000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:appt-dinner\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Dinner\r\n"
    "LOCATION:Lisbon old town\r\nDTSTART:20060513T190000Z\r\nDTEND:20060513T210000Z\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The hotel and packing tasks have "Lisbon" in the summary, the passport task in its description
// alone. Due dates run 10 May, 5 May, none, 11 May in file order; the harbour tour is the task
// without one. The dates are whole days with no time.
constexpr const char* kTasks =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quarrix tests//EN\r\n"
    "BEGIN:VTODO\r\nUID:task-hotel\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Book Lisbon hotel\r\n"
    "DTSTART;VALUE=DATE:20060501\r\nDUE;VALUE=DATE:20060510\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:task-passport\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Renew passport\r\n"
    "DESCRIPTION:Needed for the Lisbon trip\r\nDUE;VALUE=DATE:20060505\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:task-tour\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Book harbour tour\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:task-pack\r\nDTSTAMP:20060101T000000Z\r\nSUMMARY:Pack for Lisbon\r\n"
    "DUE;VALUE=DATE:20060511\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

}  // namespace

// Each kind goes into one file holding several entries, under the subfolder named for that kind.
void addPersonalItems(const testing_support::FixtureTree& tree) {
    tree.file("contacts/people.vcf", kContacts);
    tree.file("calendar/calendar.ics", kCalendar);
    tree.file("tasks/tasks.ics", kTasks);
}

}  // namespace testing_support
