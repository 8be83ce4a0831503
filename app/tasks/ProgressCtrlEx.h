// The wait dialog's progress bar: a blue bar on white with the percentage in orange at the top centre.
#pragma once

#include <QProgressBar>

class CProgressCtrlEx : public QProgressBar {
    Q_OBJECT
public:
    explicit CProgressCtrlEx(QWidget* parent = nullptr);

    // Pixels filled for a position of percent (0..100) in a bar width pixels wide.
    static int FilledWidth(int width, int percent) { return width * percent / 100; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
