/*
 * Mounts a personal-information store and walks it through the Outlook-style interfaces, aborting
 * when a check fails. readWholePimStore logs on, opens the three default folders and passes their
 * items to readItem, which picks the properties to read by the item's type. Displaying an item
 * ends in the handler, so that is registered before the walk starts.
 */
#include "fuzz/pim_walk.h"

#include <cstdlib>

#include "platform/pim.h"
#include "platform/pimstore/pim_store_mount.h"

namespace fuzzing {

namespace {

using namespace platform;

void check(bool condition) {
    if (!condition) std::abort();
}

void readDate(bool present, DATE date) {
    SYSTEMTIME time{};
    if (present) VariantTimeToSystemTime(date, time);
}

void readItem(IPOutlookItem& item) {
    check(!item.identity().empty());
    std::u16string text;
    DATE date = 0;
    if (IContact* contact = item.asContact()) {
        for (int p = 0; p < kContactPropertyCount; ++p) {
            // The string is reused, so it may still hold the previous property's text: a getText
            // that returns false must also clear it to pass.
            if (!contact->getText(static_cast<ContactProperty>(p), text)) check(text.empty());
        }
    } else if (IAppointment* appointment = item.asAppointment()) {
        for (int p = 0; p < kAppointmentPropertyCount; ++p) appointment->getText(static_cast<AppointmentProperty>(p), text);
        readDate(appointment->get_Start(date), date);
        readDate(appointment->get_End(date), date);
    } else if (ITask* task = item.asTask()) {
        for (int p = 0; p < kTaskPropertyCount; ++p) task->getText(static_cast<TaskProperty>(p), text);
        readDate(task->get_StartDate(date), date);
        readDate(task->get_DueDate(date), date);
    }
    item.Display();
}

}  // namespace

void readWholePimStore(const std::string& contacts, const std::string& calendar, const std::string& tasks) {
    // The static initializer registers the handler once per process, however many inputs follow.
    static const bool handlerSet = [] {
        setItemDisplayHandler([](const char*, const std::string& identity) { check(!identity.empty()); });
        return true;
    }();
    (void)handlerSet;
    mountPimStore({{contacts}, {calendar}, {tasks}});
    const std::unique_ptr<IPOutlookApp> app = createOutlookApp();
    if (app == nullptr || !app->Logon()) std::abort();
    for (int folderId : {olFolderContacts, olFolderCalendar, olFolderTasks}) {
        const std::unique_ptr<IFolder> folder = app->GetDefaultFolder(folderId);
        // A folder that cannot be had is passed over, unlike a failed logon, which aborts.
        if (folder == nullptr) continue;
        const std::unique_ptr<IPOutlookItemCollection> items = folder->get_Items();
        if (items == nullptr) continue;
        // Items are numbered from 1, so the count itself is a valid position.
        for (int position = 1; position <= items->get_Count(); ++position) {
            if (const std::unique_ptr<IPOutlookItem> item = items->Item(position)) readItem(*item);
        }
    }
    app->Logoff();
}

}  // namespace fuzzing
