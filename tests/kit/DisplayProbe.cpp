// A program that only creates the application object and measures a string in the view's face:
// what the kit does when there is no display or no fonts, and the locale it leaves the process
// in, printed as "<character set> <decimal point>".
#include <langinfo.h>

#include <clocale>
#include <cstdio>

#include "Application.h"
#include "View.h"

int main() {
    BApplication application("application/x-vnd.Dunforth-KitDisplayProbe");
    BView view(BRect(0, 0, 100, 20), "probe", 0, 0);
    view.StringWidth("Kestrolan");
    std::printf("%s %s\n", nl_langinfo(CODESET), std::localeconv()->decimal_point);
    return 0;
}
