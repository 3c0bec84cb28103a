// The Qt dialog that shows an alert to a person.
#include "AlertPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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

// The index of the button pressed in `box`.
int32 RunBox(QMessageBox& box, const BAlert& alert) {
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

    // The box cannot be closed but by a button (Escape and the close box press a lone button);
    // only the whole application ending its loops returns with none pressed.
    box.exec();
    const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return static_cast<int32>(pressed == buttons.end() ? buttons.size() - 1
                                                       : pressed - buttons.begin());
}

}  // namespace

int32 RunAlertPanel(const BAlert& alert) {
    QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(IconOf(alert.Type()), QString::fromUtf8(alert.Title()),
                    QString::fromUtf8(alert.Text()), QMessageBox::NoButton, previous);
    const int32 pressed = RunBox(box, alert);
    // Without a window manager nobody else gives the keyboard back to the window the panel
    // covered.
    if (previous) previous->activateWindow();
    return pressed;
}
