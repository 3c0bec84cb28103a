// A program that only creates the application object and prints the face that its menus and
// panels get, as "<family> <fixed|proportional>".
#include <QApplication>
#include <QFontInfo>
#include <cstdio>

#include "Application.h"

int main() {
    BApplication application("application/x-vnd.Dunforth-KitInterfaceFontProbe");
    const QFontInfo face(QApplication::font("QMenuBar"));
    std::printf("%s %s\n", face.family().toUtf8().constData(),
                face.fixedPitch() ? "fixed" : "proportional");
    return 0;
}
