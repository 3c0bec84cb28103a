// Menus: the menu bar along a window's top, the menus it opens and their items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Message.h"
#include "View.h"

class BMenu;

enum menu_layout {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN = 1,
};

// An item owns its message. Choosing the item, or typing its shortcut together with the command
// key (and `modifiers`), posts a copy of the message to the window that holds the item.
class BMenuItem {
public:
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    virtual ~BMenuItem();
    BMenuItem(const BMenuItem&) = delete;
    BMenuItem& operator=(const BMenuItem&) = delete;

    const char* Label() const;
    BMessage* Message() const;
    // The shortcut character, 0 for none; `modifiers` receives the keys beyond the command key.
    char Shortcut(uint32* modifiers = nullptr) const;
    bool IsSeparator() const;
    // The menu that this item opens, for an item made by BMenu::AddItem(BMenu*).
    BMenu* Submenu() const;

private:
    friend class BMenu;
    BMenuItem(BMenu* submenu);

    std::string label_;
    std::unique_ptr<BMessage> message_;
    char shortcut_ = 0;
    uint32 modifiers_ = 0;
    bool separator_ = false;
    std::unique_ptr<BMenu> submenu_;
};

class BMenu : public BView {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BMenu() override;

    // Entries appear in the order added; the menu takes ownership of each.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenu* submenu);
    bool AddSeparatorItem();

    int32 CountItems() const;
    BMenuItem* ItemAt(int32 index) const;
    menu_layout Layout() const;

protected:
    BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout);

private:
    std::vector<std::unique_ptr<BMenuItem>> items_;
    menu_layout layout_;
};

class BMenuBar : public BMenu {
public:
    // With `resizeToFit` the bar takes the height that its items need.
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;
};
