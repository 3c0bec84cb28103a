// The Qt dialog that shows an alert to a person.
#include "AlertPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "Alert.h"
#include "KitQueue.h"
#include "WindowWidget.h"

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

// The window that the panel belongs to: the application's window that has the keyboard, else
// its last one that shows. Without a window manager none has the keyboard while a panel that has
// just closed gives it back, and Qt would make the panel its own leader's, centred on the screen.
QWidget* OwnerWindow() {
    QWidget* owner = nullptr;
    for (BWindow* window : KitQueue::Instance()->Windows()) {
        WindowWidget& widget = WindowAccess::Widget(*window);
        if (&widget == QApplication::activeWindow()) return &widget;
        if (!widget.isHidden()) owner = &widget;
    }
    return owner;
}

// `text` as the panel shows it on a screen of `room`: a word too wide for the panel, such as a
// long path, is shortened in its middle, and a text too long for the screen's height loses its
// end; the text itself stays whole in the alert.
QString FittedText(const QString& text, const QFontMetrics& metrics, const QSize& room) {
    const int widest = std::max(room.width() / 2, 1);
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        QStringList words = line.split(' ');
        for (QString& word : words) word = metrics.elidedText(word, Qt::ElideMiddle, widest);
        line = words.join(' ');
    }
    QString fitted = lines.join('\n');
    // Half the screen's height leaves room for the title, the icon and the buttons.
    const QRect bounds(0, 0, widest, std::max(room.height() / 2, metrics.lineSpacing()));
    while (fitted.size() > 1 &&
           metrics.boundingRect(bounds, Qt::TextWordWrap, fitted).height() > bounds.height()) {
        fitted = fitted.left(fitted.size() * 3 / 4).trimmed() + QChar(0x2026);
    }
    return fitted;
}

}  // namespace

int32 RunAlertPanel(const BAlert& alert) {
    QPointer<QWidget> owner = OwnerWindow();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    QString text = QString::fromUtf8(alert.Text());
    QMessageBox box(IconOf(alert.Type()), QString::fromUtf8(alert.Title()), text,
                    QMessageBox::NoButton, owner);
    if (screen != nullptr) {
        box.setText(FittedText(text, QFontMetrics(box.font()), screen->availableSize()));
    }
    const int32 pressed = RunBox(box, alert);
    // Without a window manager nobody else gives the keyboard back to the window the panel
    // covered.
    if (owner) owner->activateWindow();
    return pressed;
}
