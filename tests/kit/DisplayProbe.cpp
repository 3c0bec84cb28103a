// A program that only creates the application object: what the kit does when there is no display.
#include "Application.h"

int main() {
    BApplication application("application/x-vnd.Dunforth-KitDisplayProbe");
    return 0;
}
