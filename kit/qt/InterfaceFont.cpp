// The face of the menus and panels when the desktop's own is missing.
#include "InterfaceFont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

void ChooseInterfaceFont() {
    const QFont asked = QApplication::font();
    const QFontInfo given(asked);
    if (!given.fixedPitch() || given.family().compare(asked.family(), Qt::CaseInsensitive) == 0) {
        return;
    }
    QFont proportional = asked;
    proportional.setFamilies({QStringLiteral("Liberation Sans")});
    if (!QFontInfo(proportional).fixedPitch()) QApplication::setFont(proportional);
}
