// The Qt dialog that shows an alert to a person.
#include "AlertPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "Alert.h"

namespace {

QMessageBox::Icon IconOf(alert_type type) {
    switch (type) {
        case B_EMPTY_ALERT:
            return QMessageBox::NoIcon;
        case B_INFO_ALERT:
        case B_IDEA_ALERT:
            return QMessageBox::Information;
        case B_WARNING_ALERT:
            return QMessageBox::Warning;
        case B_STOP_ALERT:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int32 RunAlertPanel(const BAlert& alert) {
    QMessageBox box(IconOf(alert.Type()), QString::fromUtf8(alert.Title()),
                    QString::fromUtf8(alert.Text()), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    // All of one role, the buttons stay in the order added, left to right.
    std::vector<QPushButton*> buttons;
    for (int32 i = 0; i < alert.CountButtons(); i++) {
        buttons.push_back(
            box.addButton(QString::fromUtf8(alert.ButtonLabel(i)), QMessageBox::ActionRole));
    }
    if (buttons.empty()) {
        box.exec();
        return 0;
    }
    // The rightmost button is the one that Return presses; Escape presses a lone button.
    box.setDefaultButton(buttons.back());
    if (buttons.size() == 1) box.setEscapeButton(buttons.front());
    if (alert.ButtonWidth() == B_WIDTH_FROM_WIDEST) {
        int widest = 0;
        for (QPushButton* button : buttons) widest = std::max(widest, button->sizeHint().width());
        for (QPushButton* button : buttons) button->setMinimumWidth(widest);
    }

    // Closing the box by its title bar presses nothing: it opens again until a button is pressed.
    for (;;) {
        box.exec();
        const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
        if (pressed != buttons.end()) return static_cast<int32>(pressed - buttons.begin());
    }
}
