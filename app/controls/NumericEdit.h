// A labelled numeric field with up/down arrows, a child panel of its owner dialog. After each
// validation of the typed text it sends WM_NUMERIC_EDIT_CHANGED to its parent.
#pragma once

#include <memory>

#include "app/controls/BaseDialog.h"
#include "app/controls/NotifyEdit.h"
#include "app/controls/NumericValue.h"

class QLabel;
class QToolButton;

class CNumericEdit : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int EDIT_ID = 321;
    static constexpr int SPIN_ID = 345;
    // Width in pixels of edit and arrows together (0 when the field has no label), and of the arrows.
    static constexpr int EDIT_COLUMN_WIDTH = 50;
    static constexpr int SPIN_WIDTH = 15;

    // label: caption left of the field (null: no label, the field fills the width); owner: the dialog
    // that receives the field's notifications; extraStyle: WS_TABSTOP as a rule. The field starts in
    // integer mode with the value 0 and the range 0 .. DBL_MAX; construction notifies nobody.
    CNumericEdit(const char* label, QWidget* owner, bool floatMode, DWORD extraStyle);
    ~CNumericEdit() override;

    void SetIntValue(int value);
    void SetFloatValue(float value);
    int GetIntValue() const { return m_value.GetIntValue(); }
    float GetFloatValue() const { return m_value.GetFloatValue(); }
    void SetMinValue(double value);
    void SetMaxValue(double value);
    // The accepted value (the one a typed value out of range falls back to) becomes the current one.
    void AcceptValue() { m_value.AcceptValue(); }
    void Accept() { m_value.AcceptValue(); }
    // The accepted value comes back and is shown: what was typed since is given up (a cancel).
    void RevertValue();
    bool IsModified() const { return m_value.IsModified(); }

    void MoveAndLayout(const QRect& rect);

    CNotifyEdit* GetEdit() const { return m_pEdit; }
    // The arrow buttons: up raises the value by one step, down lowers it.
    QToolButton* GetSpinUp() const { return m_pSpinUp; }
    QToolButton* GetSpinDown() const { return m_pSpinDown; }

    // Width taken by edit and arrows; the label gets the rest.
    int m_nEditColumn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Validate();
    void ApplyRangeRule();
    void OnSpin(int delta);
    void Layout();
    void ShowText(const std::string& text);

    CNumericValue m_value;
    bool m_bFloatModeArgument;
    QLabel* m_pLabel = nullptr;
    CNotifyEdit* m_pEdit = nullptr;
    QWidget* m_pSpin = nullptr;
    QToolButton* m_pSpinUp = nullptr;
    QToolButton* m_pSpinDown = nullptr;
    bool m_bUpdating = true;
    // Set while one field rewrites its cleaned text: the rewrite re-enters validation.
    static bool s_bCleaning;
};
