// The sequence viewer's "Options" window: the symbol selection mode and area selection style
// ("Common"), six of the seven colours ("Colors") with a preview grid of a small sample molecule.
// OK and Apply write the grid's settings and have the owner repaint; nothing reaches the owner before.
#pragma once

#include <memory>

#include "app/controls/BaseDialog.h"
#include "app/controls/DialogUnits.h"
#include "seqpanel/BaseSeqDialog.h"

class CAminoAcidListCtrl;
class CBoundedColorButton;
class CListElementProperties;
class CMolecule;
class QFrame;
class QGroupBox;
class QRadioButton;
class QTabBar;

namespace seqpanel {
class CNotifyButton;
}

class CSVOptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int COLOR_BUTTONS = 6;

    CSVOptionsDialog(CBaseSeqDialog* owner, CListElementProperties* target);
    ~CSVOptionsDialog() override;

    // Shows page 0 (Common) or 1 (Colors); other indexes leave both hidden.
    virtual void ShowPage(int index);
    virtual void OnApplyCommand();
    // Writes mode, style and colours into the target settings and has the owner repaint.
    virtual void ApplyToOwner();
    virtual void HidePages();
    void OnOK() override;

    // The controls, for the owner's tests and the editor's options.
    QRadioButton* GetModeRadio(int mode) const;    // 1 Normal, 2 OR, 3 XOR
    QRadioButton* GetStyleRadio(int style) const;  // 4 Rectangle, 5 Columns, 6 Rows
    CBoundedColorButton* GetColorButton(int index) const { return m_pColorButtons[index]; }
    CAminoAcidListCtrl* GetPreview() const { return m_pPreview; }
    QTabBar* GetTabs() const { return m_pTabs; }
    QWidget* GetPage(int index) const { return index == 0 ? m_pCommonPage : index == 1 ? m_pColorsPage : nullptr; }

protected:
    // Loads the controls and the preview from the owner on every showing or hiding.
    void LoadFromOwner();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool OnUserMessage(int message, QWidget* from) override;
    // The page rectangle under the tabs, and the tabs' height.
    QRect PageRect() const;
    int TabHeight() const;

    // The window's drawn-up pixels in the font in use.
    CDialogUnits m_units;
    CListElementProperties* m_pTarget;
    CBaseSeqDialog* m_pOwner;
    QTabBar* m_pTabs;
    seqpanel::CNotifyButton* m_pOK;
    seqpanel::CNotifyButton* m_pCancel;
    seqpanel::CNotifyButton* m_pApply;
    CBaseDialog* m_pCommonPage;
    CBaseDialog* m_pColorsPage;
    QRadioButton* m_pNormal;
    QRadioButton* m_pXor;
    QRadioButton* m_pOr;
    QRadioButton* m_pRectangle;
    QRadioButton* m_pRows;
    QRadioButton* m_pColumns;
    CBoundedColorButton* m_pColorButtons[COLOR_BUTTONS];
    QFrame* m_pPreviewFrame;
    CAminoAcidListCtrl* m_pPreview;
    std::unique_ptr<CMolecule> m_pSample;
};
