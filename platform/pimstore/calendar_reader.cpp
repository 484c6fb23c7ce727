#include "platform/pimstore/calendar_reader.h"

#include <KCalendarCore/Event>
#include <KCalendarCore/Todo>
#include <QLoggingCategory>

#include "platform/pim.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

namespace {

constexpr std::size_t kFoldWidth = 4096;

// The parser reports a component it cannot read with a critical message on the default
// category that quotes the component's raw bytes, on the host's error output; the store
// passes over such a component without a word, so that message is held back while parsing.
class DefaultCriticalsHeld {
public:
    DefaultCriticalsHeld() : category_(QLoggingCategory::defaultCategory()) {
        if (category_ == nullptr) return;
        wasEnabled_ = category_->isCriticalEnabled();
        category_->setEnabled(QtCriticalMsg, false);
    }
    ~DefaultCriticalsHeld() {
        if (category_ != nullptr) category_->setEnabled(QtCriticalMsg, wasEnabled_);
    }
    DefaultCriticalsHeld(const DefaultCriticalsHeld&) = delete;
    DefaultCriticalsHeld& operator=(const DefaultCriticalsHeld&) = delete;

private:
    QLoggingCategory* category_;
    bool wasEnabled_ = true;
};

PimRecord recordOf(const KCalendarCore::Incidence& incidence, const std::string& component,
                   const std::u16string& fallbackIdentity, int textCount) {
    PimRecord record;
    record.identity = hasUidLine(component) && !incidence.uid().isEmpty() ? toU16(incidence.uid()) : fallbackIdentity;
    record.texts.resize(textCount);
    record.source = component;
    return record;
}

}  // namespace

// One component at a time in a calendar of its own, with its file's time zones.
KCalendarCore::MemoryCalendar::Ptr CalendarReader::parseAlone(const std::string& component,
                                                              const std::string& timeZones) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quarrix//device store//EN\r\n";
    text += timeZones;
    text += foldLongLines(component, kFoldWidth);
    text += "END:VCALENDAR\r\n";
    KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(local_));
    const DefaultCriticalsHeld quiet;
    if (!format_.fromRawString(calendar, QByteArray::fromStdString(text))) return {};
    return calendar;
}

std::optional<PimRecord> CalendarReader::readAppointment(const std::string& component, const std::string& timeZones,
                                                         const std::u16string& fallbackIdentity) {
    auto calendar = parseAlone(component, timeZones);
    if (!calendar) return std::nullopt;
    const KCalendarCore::Event::List events = calendar->rawEvents();
    if (events.isEmpty()) return std::nullopt;
    const KCalendarCore::Event& event = *events.first();

    PimRecord record = recordOf(event, component, fallbackIdentity, kAppointmentPropertyCount);
    auto set = [&](AppointmentProperty property, const QString& text) {
        record.texts[static_cast<int>(property)] = toU16(text);
    };
    set(AppointmentProperty::Subject, event.summary());
    set(AppointmentProperty::Location, event.location());
    set(AppointmentProperty::Categories, event.categories().join(QStringLiteral(", ")));
    set(AppointmentProperty::Body, event.description());
    record.hasFirstDate = toStoreDate(event.dtStart(), event.allDay(), record.firstDate);
    record.hasSecondDate = toStoreDate(event.dtEnd(), event.allDay(), record.secondDate);
    return record;
}

std::optional<PimRecord> CalendarReader::readTask(const std::string& component, const std::string& timeZones,
                                                  const std::u16string& fallbackIdentity) {
    auto calendar = parseAlone(component, timeZones);
    if (!calendar) return std::nullopt;
    const KCalendarCore::Todo::List todos = calendar->rawTodos();
    if (todos.isEmpty()) return std::nullopt;
    const KCalendarCore::Todo& todo = *todos.first();

    PimRecord record = recordOf(todo, component, fallbackIdentity, kTaskPropertyCount);
    record.texts[static_cast<int>(TaskProperty::Subject)] = toU16(todo.summary());
    record.texts[static_cast<int>(TaskProperty::Body)] = toU16(todo.description());
    record.hasFirstDate = toStoreDate(todo.dtStart(), todo.allDay(), record.firstDate);
    record.hasSecondDate = todo.hasDueDate() && toStoreDate(todo.dtDue(), todo.allDay(), record.secondDate);
    return record;
}

}  // namespace platform::pimstore
