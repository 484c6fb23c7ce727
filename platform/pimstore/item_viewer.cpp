/*
 * Shows one item to the user, either through the display handler the host set or, when none is
 * set, in a modal Qt dialog. displayItem makes that choice and reports whether either way was open
 * to it. The handler gets only the item's kind and identity, while the dialog is built from the
 * record itself: its texts paired by position with a label table, then its dates, then its source
 * text.
 */
#include "platform/pimstore/item_viewer.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/pim.h"
#include "platform/pimstore/display_handler.h"
#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

namespace {

// The order is the rule here: showDialog gives label i to record.texts[i], so a record may not
// hold more texts than its kind has labels. The label "Notes" also decides which text gets a
// multi-line box.
const char* const kContactLabels[kContactPropertyCount] = {
    "First name",      "Last name",          "Children",        "Spouse",          "Title",
    "Suffix",          "Home phone",         "Home phone 2",    "Home fax",        "Home street",
    "Home city",       "Company",            "Business phone",  "Business phone 2", "Business fax",
    "Business street", "Business city",      "Assistant",       "Assistant phone", "E-mail",
    "E-mail 2",        "Web page",           "Notes",           "Categories",
};
const char* const kAppointmentLabels[kAppointmentPropertyCount] = {"Subject", "Location", "Categories", "Notes"};
const char* const kTaskLabels[kTaskPropertyCount] = {"Subject", "Notes"};

// These words reach the host's handler as well as the dialog's title, so changing one changes what
// the handler is told.
const char* kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact: return "contact";
    case ItemKind::Appointment: return "appointment";
    case ItemKind::Task: return "task";
    }
    return "";
}

// A DATE counts days from 30 December 1899, and its fraction is the time of day, counted forward
// even when the date is negative. So -1.25 splits into 1 day back and 0.25 of a day on: 29
// December 1899, 06:00. Adding 0.5 rounds to the nearest millisecond.
QString dateText(DATE date) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const double days = date >= 0 ? date : -date;
    const qint64 whole = static_cast<qint64>(days);
    const qint64 msecs = static_cast<qint64>((days - static_cast<double>(whole)) * 86400000.0 + 0.5);
    const QDateTime time = epoch.addDays(date >= 0 ? whole : -whole).addMSecs(msecs);
    return QLocale().toString(time, QLocale::ShortFormat);
}

void addField(QFormLayout* form, const QString& label, const QString& value, bool multiLine) {
    // An empty property leaves no row, label included.
    if (value.isEmpty()) return;
    if (multiLine) {
        auto* box = new QPlainTextEdit(value);
        box->setReadOnly(true);
        form->addRow(label, box);
    } else {
        auto* text = new QLabel(value);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setWordWrap(true);
        form->addRow(label, text);
    }
}

void showDialog(ItemKind kind, const PimRecord& record) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromLatin1(kindName(kind)));
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    const char* const* labels = kind == ItemKind::Contact       ? kContactLabels
                                : kind == ItemKind::Appointment ? kAppointmentLabels
                                                                : kTaskLabels;
    for (std::size_t i = 0; i < record.texts.size(); ++i) {
        const bool notes = QLatin1String(labels[i]) == QLatin1String("Notes");
        addField(form, QString::fromLatin1(labels[i]), toQString(record.texts[i]), notes);
    }
    const bool task = kind == ItemKind::Task;
    if (kind != ItemKind::Contact) {
        if (record.hasFirstDate) addField(form, task ? "Start" : "Starts", dateText(record.firstDate), false);
        if (record.hasSecondDate) addField(form, task ? "Due" : "Ends", dateText(record.secondDate), false);
    }
    // Everything else the item holds, as its file gives it.
    addField(form, QStringLiteral("All fields"), QString::fromUtf8(record.source.data(), static_cast<int>(record.source.size())), true);

    auto* scroll = new QScrollArea;
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the box emits rejected when it is clicked.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace

bool displayItem(ItemKind kind, const PimRecord& record) {
    if (const ItemDisplayHandler& handler = displayHandler()) {
        const QString identity = toQString(record.identity);
        handler(kindName(kind), identity.toStdString());
        return true;
    }
    // Widgets need a QApplication; under a plain QCoreApplication, or with no application object,
    // the cast gives null and nothing is shown.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    showDialog(kind, record);
    return true;
}

}  // namespace platform::pimstore
