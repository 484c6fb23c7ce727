// One look per program that keeps a person's data: where its configuration or data folder
// says the data is. Each tells the collector what it found and where it found nothing.
#pragma once

#include "device/home/source_collector.h"

namespace device {

// Contacts, calendars and tasks kept as folders of vCard and iCalendar files.
void findVdirsyncerSources(SourceCollector& collector);
void findKhardSources(SourceCollector& collector);
void findKhalSources(SourceCollector& collector);
void findTodomanSources(SourceCollector& collector);

// Mail fetched into Maildirs.
void findMbsyncSources(SourceCollector& collector);
void findOfflineimapSources(SourceCollector& collector);
void findNotmuchSources(SourceCollector& collector);

// The mail programs' own data folders.
void findThunderbirdSources(SourceCollector& collector);
void findEvolutionSources(SourceCollector& collector);
void findKmailSources(SourceCollector& collector);

}  // namespace device
