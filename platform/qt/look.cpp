/*
 * Sets the style, font and style sheet for the whole application, so widgets made later take them
 * too. The rules find widgets by object name, such as menuBar and softKey in shell.cpp; a name
 * changed on one side only loses its look without an error.
 */
#include "platform/qt/look.h"

#include <QApplication>
#include <QFont>

namespace platform::qt {

void applyLook(QApplication& application) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("DejaVu Sans"));
    // In pixels, not points, so the text keeps its proportion to the bars' pixel heights.
    font.setPixelSize(11);
    QApplication::setFont(font);
    application.setStyleSheet(QStringLiteral(R"(
        #screen { background: white; }
        #page, #client { background: white; }
        #titleBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a6fc4, stop:1 #0c3a8a); }
        #caption { color: white; font-weight: bold; font-size: 13px; }
        #okButton { color: white; font-weight: bold; font-size: 11px; background: transparent;
                    border: 2px solid white; border-radius: 10px; padding: 0; }
        #okButton:pressed { background: #6f9be0; }
        #menuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f2f5fa, stop:1 #c5d1e3);
                   border-top: 1px solid #8797b0; }
        #softKey { border: none; background: transparent; font-weight: bold; font-size: 12px; color: #102a5c; }
        #softKey:pressed { background: #a9bbd8; }
        #rotate { padding: 6px 10px; }
    )"));
}

}  // namespace platform::qt
