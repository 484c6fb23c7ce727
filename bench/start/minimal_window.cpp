// The floor a start of the program is held to: the least a Qt Widgets program does to show
// something, on the platform plugin the program's headless runs use. One window with one
// label, shown, its events handled once, then closed.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Quarrix"));
    label.show();
    QApplication::processEvents();
    label.close();
    return 0;
}
