// Menus, menu items and the menu bar: the tree that a window turns into its Qt menu bar.
#include "Menu.h"

#include "qt/KitQueue.h"
#include "qt/WindowWidget.h"

namespace {

// A menu may gain items after its bar has joined a window: the window builds its Qt menus again.
void TellWindows(const BMenu* menu) {
    KitQueue* queue = KitQueue::Instance();
    if (queue == nullptr) return;
    for (BWindow* window : queue->Windows()) WindowAccess::Widget(*window).MenuChanged(menu);
}

}  // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : label_(label ? label : ""), message_(message), shortcut_(shortcut), modifiers_(modifiers) {}
BMenuItem::BMenuItem(BMenu* submenu) : label_(submenu->Name()), submenu_(submenu) {}
BMenuItem::~BMenuItem() = default;
const char* BMenuItem::Label() const {
    return label_.c_str();
}
BMessage* BMenuItem::Message() const {
    return message_.get();
}
char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers) *modifiers = modifiers_;
    return shortcut_;
}
bool BMenuItem::IsSeparator() const {
    return separator_;
}
BMenu* BMenuItem::Submenu() const {
    return submenu_.get();
}

BMenu::BMenu(const char* name, menu_layout layout) : BMenu(BRect(), name, B_FOLLOW_NONE, layout) {}
BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout)
    : BView(frame, name, resizingMode, 0), layout_(layout) {}
BMenu::~BMenu() = default;
bool BMenu::AddItem(BMenuItem* item) {
    if (item == nullptr) return false;
    items_.emplace_back(item);
    TellWindows(this);
    return true;
}
bool BMenu::AddItem(BMenu* submenu) {
    return AddItem(new BMenuItem(submenu));
}
bool BMenu::AddSeparatorItem() {
    auto* separator = new BMenuItem("", nullptr);
    separator->separator_ = true;
    return AddItem(separator);
}
int32 BMenu::CountItems() const {
    return static_cast<int32>(items_.size());
}
BMenuItem* BMenu::ItemAt(int32 index) const {
    return items_[index].get();
}
menu_layout BMenu::Layout() const {
    return layout_;
}

// The bar always takes the height that its items need: the window's Qt menu bar decides it.
BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool)
    : BMenu(frame, name, resizingMode, layout) {}
BMenuBar::~BMenuBar() = default;
