// The device's personal-information store, shaped like the device's own object model:
// log on to the application object, take a default folder, walk its item collection by
// 1-based position, read an item's properties, and show an item in the store's viewer.
// Every operation is read only.
#pragma once

#include <memory>
#include <string>

#include "platform/time.h"

namespace platform {

// Default folder ids.
constexpr int olFolderCalendar = 9;
constexpr int olFolderContacts = 10;
constexpr int olFolderTasks = 13;

enum class ContactProperty {
    FirstName,
    LastName,
    Children,
    Spouse,
    Title,
    Suffix,
    HomeTelephoneNumber,
    Home2TelephoneNumber,
    HomeFaxNumber,
    HomeAddressStreet,
    HomeAddressCity,
    CompanyName,
    BusinessTelephoneNumber,
    Business2TelephoneNumber,
    BusinessFaxNumber,
    BusinessAddressStreet,
    BusinessAddressCity,
    AssistantName,
    AssistantTelephoneNumber,
    Email1Address,
    Email2Address,
    WebPage,
    Body,
    Categories,
};
constexpr int kContactPropertyCount = static_cast<int>(ContactProperty::Categories) + 1;

enum class AppointmentProperty { Subject, Location, Categories, Body };
constexpr int kAppointmentPropertyCount = static_cast<int>(AppointmentProperty::Body) + 1;

enum class TaskProperty { Subject, Body };
constexpr int kTaskPropertyCount = static_cast<int>(TaskProperty::Body) + 1;

class IContact;
class IAppointment;
class ITask;

// One item of a folder. It stays readable after its collection is gone.
class IPOutlookItem {
public:
    virtual ~IPOutlookItem() = default;
    // What ties a listed row to this very item: the item's UID, or its file and position
    // in the file when it has none. Never empty.
    virtual std::u16string identity() const = 0;
    // Shows the item in the store's own read-only viewer. False when it cannot be shown.
    virtual bool Display() = 0;
    virtual IContact* asContact() { return nullptr; }
    virtual IAppointment* asAppointment() { return nullptr; }
    virtual ITask* asTask() { return nullptr; }
};

// Text reads replace `out`; false (and `out` empty) when the store has no such text.
class IContact : public IPOutlookItem {
public:
    virtual bool getText(ContactProperty property, std::u16string& out) const = 0;
    IContact* asContact() override { return this; }
};

// Date reads give device local time; false when the item has no such date or it cannot
// be read.
class IAppointment : public IPOutlookItem {
public:
    virtual bool getText(AppointmentProperty property, std::u16string& out) const = 0;
    virtual bool get_Start(DATE& out) const = 0;
    virtual bool get_End(DATE& out) const = 0;
    IAppointment* asAppointment() override { return this; }
};

class ITask : public IPOutlookItem {
public:
    virtual bool getText(TaskProperty property, std::u16string& out) const = 0;
    virtual bool get_StartDate(DATE& out) const = 0;
    virtual bool get_DueDate(DATE& out) const = 0;
    ITask* asTask() override { return this; }
};

class IPOutlookItemCollection {
public:
    virtual ~IPOutlookItemCollection() = default;
    virtual int get_Count() const = 0;
    // Position 1 to get_Count(); null when the item cannot be fetched.
    virtual std::unique_ptr<IPOutlookItem> Item(int position) const = 0;
};

class IFolder {
public:
    virtual ~IFolder() = default;
    // The folder's items as they stand now; null when they cannot be read.
    virtual std::unique_ptr<IPOutlookItemCollection> get_Items() = 0;
};

class IPOutlookApp {
public:
    virtual ~IPOutlookApp() = default;
    virtual bool Logon() = 0;
    virtual void Logoff() = 0;
    // Null for an unknown id or without a log-on.
    virtual std::unique_ptr<IFolder> GetDefaultFolder(int folderId) = 0;
};

// The store's application object; null when there is no store.
std::unique_ptr<IPOutlookApp> createOutlookApp();

}  // namespace platform
