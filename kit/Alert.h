// A modal panel with a message and up to three buttons.
#pragma once

#include <string>
#include <vector>

#include "SupportDefs.h"

enum button_width {
    B_WIDTH_AS_USUAL,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL,
};

enum alert_type {
    B_EMPTY_ALERT,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

// Created with new; Go() deletes the panel when it returns.
class BAlert {
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const BAlert&) = delete;
    BAlert& operator=(const BAlert&) = delete;

    // Shows the panel and returns the index of the button pressed, once the user has pressed
    // one. Until then no message, command or key reaches any window of the application; they
    // wait and arrive in order afterwards. Every view is drawn again after the panel closes.
    int32 Go();

    const char* Title() const;
    const char* Text() const;
    int32 CountButtons() const;
    // 0 <= index < CountButtons().
    const char* ButtonLabel(int32 index) const;
    button_width ButtonWidth() const;
    alert_type Type() const;

private:
    ~BAlert();

    std::string title_;
    std::string text_;
    std::vector<std::string> buttons_;
    button_width width_;
    alert_type type_;
};
