// Test support: the captions of a window's buttons, check boxes, radio buttons, labels, combo items
// and group titles that its controls cut short: each caption's advance in its control's own font
// against the width its style leaves for text at the control's present size.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

namespace captiontest {

enum class Look { Push, Radio, Check };

// How a button draws itself: a push button may be drawn as a radio button or a check box (the
// notifying buttons of the dialogs); the caller tells which.
using LookOf = Look (*)(const QAbstractButton*);

inline Look StandardLook(const QAbstractButton* button) {
    if (qobject_cast<const QRadioButton*>(button))
        return Look::Radio;
    if (qobject_cast<const QCheckBox*>(button))
        return Look::Check;
    return Look::Push;
}

inline int TextWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// The width a button's style leaves for its caption at the button's present size.
inline int ButtonTextRoom(const QAbstractButton* button, Look look) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(button); push && look == Look::Push) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    const QStyle::SubElement element = look == Look::Radio   ? QStyle::SE_RadioButtonContents
                                       : look == Look::Check ? QStyle::SE_CheckBoxContents
                                                             : QStyle::SE_PushButtonContents;
    int room = button->style()->subElementRect(element, &option, button).width();
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

inline int ComboTextRoom(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

inline int LabelTextRoom(const QLabel* label) {
    return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
}

// A caption cut short: the control and "<class> '<text>': needs N px, has M px".
struct CCut {
    const QWidget* control;
    std::string text;
};

inline std::vector<CCut> CutCaptions(const QWidget* window, LookOf lookOf = StandardLook) {
    std::vector<CCut> cut;
    auto report = [&cut](const QWidget* w, const QString& text, int needs, int has) {
        if (needs > has)
            cut.push_back({w, std::string(w->metaObject()->className()) + " '" + text.toStdString() + "': needs " +
                                  std::to_string(needs) + " px, has " + std::to_string(has) + " px"});
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Controls of other windows (a dialog's own dialogs) are their windows' business.
        if (w->window() != window || !w->isVisibleTo(window) || w->width() <= 0)
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!button->text().isEmpty())
                report(w, button->text(), TextWidth(w, button->text()), ButtonTextRoom(button, lookOf(button)));
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                report(w, combo->itemText(i), TextWidth(w, combo->itemText(i)), ComboTextRoom(combo));
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            report(w, text, TextWidth(w, text), LabelTextRoom(label));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (group->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            report(w, group->title(), title.right() + 1, group->width());
        }
    }
    return cut;
}

// What a window may cut: a control of it in its present state (none by default).
using MayCut = bool (*)(const QWidget* window, const QWidget* control);

// Calls look on every page of the window, with the page's name for a line ("page 'Colors': ", empty
// for the page shown first): every tab of its tab bars (those of tab widgets too) is chosen in turn,
// as a user would, and the one shown at first is shown again at the end.
template <class Look>
void ForEveryPage(QWidget* window, const Look& look) {
    look(std::string());
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (tabs->window() != window)
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown)
                continue;
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            look("page '" + tabs->tabText(page).toStdString() + "': ");
        }
        tabs->setCurrentIndex(shown);
    }
}

// Calls look with the application's font at its default and at 1.3 times its size, then sets the
// default back.
template <class Look>
void AtTwoFonts(const Look& look) {
    const QFont standard = QApplication::font();
    QFont larger = standard;
    larger.setPointSizeF(standard.pointSizeF() * 1.3);
    for (const QFont& font : {standard, larger}) {
        QApplication::setFont(font);
        look(font);
    }
    QApplication::setFont(standard);
}

// Lines for a failure message, each on its own indented line after "<count> <what>:".
inline std::string Listed(const std::vector<std::string>& lines, const char* what) {
    std::string text = std::to_string(lines.size()) + " " + what + ":";
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// One line per caption cut on any page of the window.
inline std::vector<std::string> CutOnEveryPage(QWidget* window, LookOf lookOf = StandardLook, MayCut mayCut = nullptr) {
    std::vector<std::string> lines;
    ForEveryPage(window, [&](const std::string& page) {
        for (const CCut& cut : CutCaptions(window, lookOf))
            if (!mayCut || !mayCut(window, cut.control))
                lines.push_back(page + cut.text);
    });
    return lines;
}

} // namespace captiontest
