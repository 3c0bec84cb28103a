// The program's entry point and its application object.
#include "Application.h"
#include "VornWindow.h"

namespace {

class VornApp : public BApplication {
public:
    // Registers the program and creates its window, which belongs to the kit from then on.
    VornApp() : BApplication("application/x-vnd.Dunforth-Kestrolan") { new VornWindow(); }
    ~VornApp() override = default;
};

}  // namespace

int main() {
    VornApp app;
    app.Run();
    return 0;
}
