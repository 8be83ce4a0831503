// The element editor of the colour options dialog: one element's colour and van der Waals radius,
// run modally for the cell the user clicked.
#pragma once

#include <functional>
#include <string>

#include "app/controls/BaseDialog.h"

class CColoredButton;
class QLabel;
class QLineEdit;
class QPushButton;

class CCurrentColorElementSelectorDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int ID_RADIUS = 1;

    explicit CCurrentColorElementSelectorDialog(QWidget* parent = nullptr);

    // Set before each run: the window's caption (the element's name), the radius shown (a negative
    // radius means the element is not in the table: the radius is then neither shown nor checked).
    void SetCaptionText(const char* text);
    void SetRadius(double radius) { m_dRadius = radius; }
    double GetRadius() const { return m_dRadius; }
    CColoredButton* GetColorButton() const { return m_pColor; }
    QLineEdit* GetRadiusEdit() const { return m_pRadius; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

    bool OnInitDialog() override;
    int DoModal() override;
    // OK takes the typed radius when it is a usable one (else it says why and stays open); both end
    // the run and forget the caption text.
    void OnOK() override;
    void OnCancel() override;

    // Replaces the modal run (tests drive the shown editor without waiting); an empty function restores
    // it. The runner gets the initialised, shown editor and returns the run's result.
    using CRunner = std::function<int(CCurrentColorElementSelectorDialog&)>;
    static CRunner SetRunner(CRunner runner);

private:
    bool m_bHasCaption = false;
    std::string m_caption;
    double m_dRadius = -1.0;
    QLabel* m_pColorLabel = nullptr;
    QLabel* m_pRadiusLabel = nullptr;
    CColoredButton* m_pColor = nullptr;
    QLineEdit* m_pRadius = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
