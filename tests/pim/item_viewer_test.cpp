// The store's own viewer, as a person sees it when no automation takes the display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "pim/contact_search.h"
#include "platform/pimstore/pim_store_mount.h"
#include "shell/contact_rows.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

// Opens one contact in the real dialog and reads back what it shows. Opening blocks while the
// modal dialog runs its event loop, so the inspection is queued on a timer beforehand and closes
// the dialog itself. The collected texts are checked once the call returns.
class ItemViewerTest : public PimTest {};

TEST_F(ItemViewerTest, OpeningARowShowsEveryFieldOfTheItemReadOnly) {
    tree.file("contacts/a.vcf", vcard("UID:ann\r\nN:Smith;Ann;;;\r\nORG:Acme Corp\r\nTEL;TYPE=CELL:0700 123\r\n"
                                      "TITLE:Sales Manager\r\nNOTE:Prefers calls\r\n"));
    // Headless wherever the test runs, whatever environment the runner passes on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both must outlive it.
    int argc = 1;
    char name[] = "item_viewer_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // With an empty handler nothing takes the display, so the viewer opens and displayed stays
    // empty.
    platform::setItemDisplayHandler({});
    // The search comes first because it supplies the hit that index 0 opens below.
    ASSERT_EQ(contacts("smith").size(), 1u);

    QStringList shown;
    bool readOnly = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const QLabel* label : dialog->findChildren<QLabel*>()) shown << label->text();
        for (const QPlainTextEdit* box : dialog->findChildren<QPlainTextEdit*>()) {
            shown << box->toPlainText();
            readOnly = readOnly && box->isReadOnly();
        }
        // Without this, openContactHit would not return.
        dialog->reject();
    });
    quarrix::openContactHit(0);

    const QString all = shown.join(QLatin1Char('\n'));
    for (const char* text : {"Smith", "Ann", "Acme Corp", "Prefers calls", "0700 123", "Sales Manager"})
        EXPECT_TRUE(all.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(displayed.empty());
}

}  // namespace
}  // namespace testing_support
