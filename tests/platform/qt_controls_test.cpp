// The device's controls as a person uses them on the desktop, where Qt's own habits differ
// from the device's: what a text set by the program shows, and what typing into the edit
// field of a combo box does when the field is left or Enter is pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

#include "platform/qt/objects.h"
#include "platform/owners.h"
#include "platform/ui.h"

namespace {

constexpr int kLayout = 7;
constexpr int kEditId = 10;
constexpr int kComboId = 11;
constexpr int kOtherEditId = 12;

// The order within a template is kind, id, text and style, and the last four numbers place the
// control. The first edit field is the narrow one, 60 wide, so that a long address cannot fit in
// it.
constexpr std::array<platform::ControlTemplate, 3> kControls = {{
    {platform::ControlKind::Edit, kEditId, u"", platform::kStyleBorder, 0, 4, 4, 60, 12},
    {platform::ControlKind::ComboBox, kComboId, u"", platform::kComboDropDown, 0, 4, 20, 100, 80},
    {platform::ControlKind::Edit, kOtherEditId, u"", platform::kStyleBorder, 0, 4, 40, 100, 12},
}};
constexpr platform::DialogTemplate kDialog{kLayout, u"Test", 140, 160, kControls};
// The span points at kDialog itself, which has to live as long as the module; both last for the
// whole run.
const platform::ResourceModule kModule{std::span(&kDialog, 1), {}};

// The procedure is a free function and captures nothing, so what it records and what it calls at
// the start are shared here. SetUp empties both before each test.
std::vector<platform::DialogEvent> events;
std::function<void(platform::Window)> onInitialise;

bool recordingProcedure(platform::Window dialog, const platform::DialogEvent& event) {
    events.push_back(event);
    if (event.kind == platform::DialogEventKind::Initialise && onInitialise) onInitialise(dialog);
    return false;
}

class QtControlsTest : public ::testing::Test {
protected:
    // Both suites below run this, but Qt allows one application object per process, so a local
    // static builds it on the first call alone. QApplication keeps referring to argc and argv,
    // which therefore have to be static as well.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "qt_controls_test";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
    // The hook left by an earlier run refers to that run's locals, which are gone by now, so it
    // must not outlive the test.
    void SetUp() override {
        events.clear();
        onInitialise = nullptr;
    }

    // Runs the dialog; `act` works in it once it shows, then it ends.
    void run(const std::function<void(platform::Window)>& act) {
        platform::Window shown = nullptr;
        onInitialise = [&](platform::Window dialog) {
            shown = dialog;
            platform::comboInsert(platform::dialogItem(dialog, kComboId), -1, u"Calendar");
            platform::comboInsert(platform::dialogItem(dialog, kComboId), -1, u"Contact");
        };
        // Queued before showDialog, which does not return until the dialog ends; the timer fires
        // once its event loop runs, when the Initialise hook has filled in `shown`. A failed
        // ASSERT in `act` returns from `act` alone, so endDialog is still reached and the test
        // cannot hang. The 1 given there is what showDialog returns.
        QTimer::singleShot(0, [&] {
            act(shown);
            platform::endDialog(shown, 1);
        });
        ASSERT_EQ(platform::showDialog(&kModule, kLayout, nullptr, recordingProcedure), 1);
    }

    // Counts the notices from every control of the dialog, not just the combo box.
    static int selectionChanges() {
        int count = 0;
        for (const auto& event : events)
            if (event.kind == platform::DialogEventKind::Notification && event.code == platform::kNotifySelectionChange)
                ++count;
        return count;
    }
};

// Null both when the dialog has no such control and when its widget is of another class than W.
template <typename W>
W* widgetOf(platform::Window dialog, int id) {
    platform::Window control = platform::dialogItem(dialog, id);
    return control == nullptr ? nullptr : qobject_cast<W*>(control->widget.data());
}

TEST_F(QtControlsTest, ATextSetByTheProgramShowsFromItsStart) {
    run([](platform::Window dialog) {
        const char16_t* longSender = u"a.very.long.sender.address.that.does.not.fit@example.com";
        platform::setControlText(platform::dialogItem(dialog, kEditId), longSender);
        auto* edit = widgetOf<QLineEdit>(dialog, kEditId);
        ASSERT_NE(edit, nullptr);
        // An empty field would have its cursor at 0 too, so the whole text must be there before
        // the position means anything. QLineEdit itself leaves the cursor at the end of a text it
        // is given, which would show the tail of the address.
        ASSERT_EQ(edit->text(), QString::fromUtf16(longSender));
        // The cursor decides which part of a text longer than the box is shown.
        EXPECT_EQ(edit->cursorPosition(), 0);
    });
}

TEST_F(QtControlsTest, ABatchOfMovesIsAppliedOnceWhenItsOwnerGoesAndThePageWithTheDialog) {
    // A QPointer owns nothing and turns null when its widget is destroyed, so it can be asked
    // after the dialog has gone.
    QPointer<QWidget> page;
    run([&](platform::Window dialog) {
        platform::Window edit = platform::dialogItem(dialog, kEditId);
        {
            const platform::MoveBatchOwner batch(platform::beginMoves(1));
            ASSERT_NE(batch, nullptr);
            // The Rect holds edges, while QRect takes a size: 70 - 10 = 60 wide and 32 - 20 = 12
            // high. The move only takes effect when `batch` leaves the inner scope.
            ASSERT_TRUE(platform::addMove(batch.get(), edit, platform::Rect{10, 20, 70, 32}));
            EXPECT_NE(widgetOf<QLineEdit>(dialog, kEditId)->geometry(), QRect(10, 20, 60, 12)) << "moved already";
        }
        EXPECT_EQ(widgetOf<QLineEdit>(dialog, kEditId)->geometry(), QRect(10, 20, 60, 12));
        page = dialog->dialog->page.get();
        ASSERT_FALSE(page.isNull());
    });
    EXPECT_TRUE(page.isNull()) << "the dialog's page outlives it";
}

// Typed text that matches an entry, then the field is left: by Enter, or by going to another
// control. Neither chooses the entry.
struct LeaveCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* what;
    const char* typed;
    bool byEnter;
};

class TypedComboTextTest : public QtControlsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TypedComboTextTest, SelectsNoEntryWhenTheFieldIsLeft) {
    // Starts as a valid index, so that a body that stops early at an ASSERT cannot pass for
    // "nothing selected", which is -1.
    int selectedAfter = 0;
    QString textAfter;
    run([&](platform::Window dialog) {
        auto* combo = widgetOf<QComboBox>(dialog, kComboId);
        auto* other = widgetOf<QLineEdit>(dialog, kOtherEditId);
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(platform::comboCount(platform::dialogItem(dialog, kComboId)), 2);
        // Qt gives the keyboard focus only to a widget in the active window; without this the
        // field might never gain the focus, and then could not lose it.
        combo->window()->activateWindow();
        QApplication::setActiveWindow(combo->window());
        combo->lineEdit()->setFocus();
        QTest::keyClicks(combo->lineEdit(), GetParam().typed);
        if (GetParam().byEnter) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        } else {
            other->setFocus();
            QApplication::processEvents();
        }
        // Read while the dialog is still up, since its widgets go with it.
        selectedAfter = platform::comboSelected(platform::dialogItem(dialog, kComboId));
        textAfter = combo->currentText();
    });
    EXPECT_EQ(selectedAfter, -1);
    // For "contact" this also shows that the text was not replaced by the entry's own spelling,
    // "Contact".
    EXPECT_EQ(textAfter, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(selectionChanges(), 0);
}

INSTANTIATE_TEST_SUITE_P(Leaving, TypedComboTextTest,
                         ::testing::Values(LeaveCase{"EnterAfterAnEntrysWholeText", "Contact", true},
                                           LeaveCase{"FocusOutAfterAnEntrysWholeText", "Contact", false},
                                           LeaveCase{"EnterAfterItInOtherCase", "contact", true},
                                           LeaveCase{"FocusOutAfterItInOtherCase", "contact", false}),
                         [](const auto& instance) { return std::string(instance.param.what); });

}  // namespace
