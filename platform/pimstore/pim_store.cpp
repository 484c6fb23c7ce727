// The store's object model over the device's contacts, calendar and tasks sources.
#include <QLoggingCategory>
#include <utility>

#include "platform/pim.h"
#include "platform/pimstore/display_handler.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/item_viewer.h"
#include "platform/pimstore/pim_store_mount.h"

namespace platform {

namespace pimstore {
namespace {

// Serves contacts, appointments and tasks through one process-wide store holding a FolderCache for
// each kind. Mounting hands the caches their source lists and lets Logon succeed; GetDefaultFolder
// then pairs a kind with its cache. From there get_Items takes a snapshot, Item picks one record
// out of it, and a wrapper for that kind answers property, date and Display calls from the record.
// Mounting must come before Logon, and Logon before GetDefaultFolder, which otherwise returns
// null.
struct Store {
    bool mounted = false;
    FolderCache contacts{ItemKind::Contact};
    FolderCache calendar{ItemKind::Appointment};
    FolderCache tasks{ItemKind::Task};
};

// Built on the first call and kept until the process ends, which is what lets a Folder hold a
// plain reference to one of its caches.
Store& store() {
    static Store instance;
    return instance;
}

using Record = std::shared_ptr<const PimRecord>;

// The index is the property's enum value, so the order of texts must match that enum. An empty
// text counts as absent: with three texts, index 3 gives false, and so does index 1 when its text
// is empty. Either way out is cleared.
bool readText(const PimRecord& record, int index, std::u16string& out) {
    const auto slot = static_cast<std::size_t>(index);  // a negative index is far past the end
    if (index < 0 || slot >= record.texts.size() || record.texts[slot].empty()) {
        out.clear();
        return false;
    }
    out = record.texts[slot];
    return true;
}

// Unlike readText, this leaves out untouched when the date is absent, so callers must test the
// result before using it.
bool readDate(bool present, DATE date, DATE& out) {
    if (present) out = date;
    return present;
}

class ContactItem final : public IContact {
public:
    explicit ContactItem(Record record) : record_(std::move(record)) {}
    std::u16string identity() const override { return record_->identity; }
    bool Display() override { return displayItem(ItemKind::Contact, *record_); }
    bool getText(ContactProperty property, std::u16string& out) const override {
        return readText(*record_, static_cast<int>(property), out);
    }

private:
    // Shared with whoever else holds the record, so an item stays usable after the collection it
    // came from is gone.
    Record record_;
};

class AppointmentItem final : public IAppointment {
public:
    explicit AppointmentItem(Record record) : record_(std::move(record)) {}
    std::u16string identity() const override { return record_->identity; }
    bool Display() override { return displayItem(ItemKind::Appointment, *record_); }
    bool getText(AppointmentProperty property, std::u16string& out) const override {
        return readText(*record_, static_cast<int>(property), out);
    }
    bool get_Start(DATE& out) const override { return readDate(record_->hasFirstDate, record_->firstDate, out); }
    bool get_End(DATE& out) const override { return readDate(record_->hasSecondDate, record_->secondDate, out); }

private:
    Record record_;
};

class TaskItem final : public ITask {
public:
    explicit TaskItem(Record record) : record_(std::move(record)) {}
    std::u16string identity() const override { return record_->identity; }
    bool Display() override { return displayItem(ItemKind::Task, *record_); }
    bool getText(TaskProperty property, std::u16string& out) const override {
        return readText(*record_, static_cast<int>(property), out);
    }
    bool get_StartDate(DATE& out) const override { return readDate(record_->hasFirstDate, record_->firstDate, out); }
    bool get_DueDate(DATE& out) const override { return readDate(record_->hasSecondDate, record_->secondDate, out); }

private:
    Record record_;
};

class ItemCollection final : public IPOutlookItemCollection {
public:
    ItemCollection(ItemKind kind, std::unique_ptr<FolderCache::Snapshot> snapshot)
        : kind_(kind), snapshot_(std::move(snapshot)) {}
    int get_Count() const override { return static_cast<int>(snapshot_->count()); }
    std::unique_ptr<IPOutlookItem> Item(int position) const override {
        // Positions count from 1: with three items, 1 to 3 reach records 0 to 2, while 0 and 4
        // return null.
        if (position < 1 || position > get_Count()) return nullptr;
        Record record = snapshot_->record(static_cast<std::size_t>(position - 1));
        // A counted position may still have no record, so a caller looping up to get_Count must
        // expect null within the range.
        if (record == nullptr) return nullptr;
        switch (kind_) {
        case ItemKind::Contact: return std::make_unique<ContactItem>(std::move(record));
        case ItemKind::Appointment: return std::make_unique<AppointmentItem>(std::move(record));
        case ItemKind::Task: return std::make_unique<TaskItem>(std::move(record));
        }
        return nullptr;
    }

private:
    ItemKind kind_;
    std::unique_ptr<FolderCache::Snapshot> snapshot_;
};

// The kind and the cache must agree, since the kind alone decides which wrapper Item puts around
// the cache's records.
class Folder final : public IFolder {
public:
    Folder(ItemKind kind, FolderCache& cache) : kind_(kind), cache_(cache) {}
    std::unique_ptr<IPOutlookItemCollection> get_Items() override {
        // Each call takes its own snapshot, and the collection draws both its count and its
        // records from that one.
        return std::make_unique<ItemCollection>(kind_, cache_.snapshot());
    }

private:
    ItemKind kind_;
    FolderCache& cache_;
};

class OutlookApp final : public IPOutlookApp {
public:
    bool Logon() override {
        // The mounted flag is read only here, so an application object that tried before the mount
        // must call Logon again.
        loggedOn_ = store().mounted;
        return loggedOn_;
    }
    // Stops further GetDefaultFolder calls only; folders, collections and items already handed out
    // do not look at this flag.
    void Logoff() override { loggedOn_ = false; }
    std::unique_ptr<IFolder> GetDefaultFolder(int folderId) override {
        if (!loggedOn_) return nullptr;
        switch (folderId) {
        case olFolderCalendar: return std::make_unique<Folder>(ItemKind::Appointment, store().calendar);
        case olFolderContacts: return std::make_unique<Folder>(ItemKind::Contact, store().contacts);
        case olFolderTasks: return std::make_unique<Folder>(ItemKind::Task, store().tasks);
        default: return nullptr;
        }
    }

private:
    bool loggedOn_ = false;
};

// The parsers report every flaw of the files they read on the process's error output,
// which belongs to the host; the store passes over what it cannot read without a word.
QLoggingCategory::CategoryFilter previousLogFilter = nullptr;

void quietParsers(QLoggingCategory* category) {
    const char* name = category->categoryName();
    // The lengths 15 and 11 cover the whole literals, so this is a prefix match that takes in
    // subcategories too. Critical messages stay as they were, and other categories go on to the
    // filter installed before this one.
    if (qstrncmp(name, "kf.calendarcore", 15) == 0 || qstrncmp(name, "kf.contacts", 11) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtWarningMsg, false);
    } else if (previousLogFilter != nullptr) {
        previousLogFilter(category);
    }
}

}  // namespace

// Holds an empty function until a handler is set; returning a reference lets setItemDisplayHandler
// replace the single instance.
ItemDisplayHandler& displayHandler() {
    static ItemDisplayHandler handler;
    return handler;
}

}  // namespace pimstore

std::unique_ptr<IPOutlookApp> createOutlookApp() { return std::make_unique<pimstore::OutlookApp>(); }

void mountPimStore(const PimSources& sources) {
    pimstore::Store& store = pimstore::store();
    store.contacts.setSources(sources.contacts);
    store.calendar.setSources(sources.calendar);
    store.tasks.setSources(sources.tasks);
    // Installed on the first mount only: a second installation would return quietParsers itself as
    // the previous filter, and it would then call itself without end.
    if (!store.mounted) pimstore::previousLogFilter = QLoggingCategory::installFilter(pimstore::quietParsers);
    store.mounted = true;
}

void setItemDisplayHandler(ItemDisplayHandler handler) { pimstore::displayHandler() = std::move(handler); }

}  // namespace platform
