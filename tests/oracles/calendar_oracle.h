// The calendar reader's oracle: an event or to-do read by libical's own parser from the very
// text the store's reader is given, and mapped to the store's fields as the store maps them
// (subject, location, categories, notes, the two dates in device local time, the identity).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pimstore/pim_record.h"

namespace testing_support {

using platform::pimstore::ItemKind;
using platform::pimstore::PimRecord;

// The VTIMEZONEs of a file as libical reads them, each on its own as the store cuts them (so
// that a broken one costs only itself); a name defined twice means its later definition.
class LibicalZones {
public:
    explicit LibicalZones(const std::string& timeZones);
    ~LibicalZones();
    LibicalZones(const LibicalZones&) = delete;
    LibicalZones& operator=(const LibicalZones&) = delete;

    struct Zones;
    const Zones& zones() const { return *zones_; }

private:
    std::unique_ptr<Zones> zones_;
};

// `component` is one VEVENT or VTODO as the store cuts it from its file, `zones` the
// file's VTIMEZONEs. Times convert to the C library's local time as of the last tzset().
// Every field the store maps is filled: the texts of the kind's properties, the identity
// (UID, else `fallbackIdentity`), the first and second date. Nothing when libical gives no
// such item.
std::optional<PimRecord> readByLibical(const std::string& component, const LibicalZones& zones, ItemKind kind,
                                       const std::u16string& fallbackIdentity);

// One field whose two readings differ: its name and each reading, shown as text.
struct FieldDifference {
    std::string field;
    std::string store;
    std::string library;
};

// The fields of `kind` where the two records differ; dates within a millisecond are equal.
std::vector<FieldDifference> fieldDifferences(const PimRecord& store, const PimRecord& library, ItemKind kind);

}  // namespace testing_support
