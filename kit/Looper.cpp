// Loopers: posting messages into the kit's queue and handing them to the hooks.
#include "Looper.h"

BLooper::BLooper() = default;
BLooper::~BLooper() = default;
status_t BLooper::PostMessage(uint32 what) {
    BMessage message(what);
    return PostMessage(&message);
}
status_t BLooper::PostMessage(const BMessage*) {
    return B_OK;
}
void BLooper::MessageReceived(BMessage*) {}
bool BLooper::QuitRequested() {
    return true;
}
void BLooper::DispatchMessage(BMessage* message) {
    if (message->what != B_QUIT_REQUESTED) MessageReceived(message);
}
