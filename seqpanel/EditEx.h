// The search field of the sequence windows: letters turn upper case as they are typed, Enter searches
// the typed residues in the window's rows (and never ends the window), Esc cancels the window.
#pragma once

#include <QLineEdit>

class CEditEx : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int CONTROL_ID = 2015;
    static constexpr int MAX_TEXT = 65535;

    explicit CEditEx(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
