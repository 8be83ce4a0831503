// One row of the display options dialog's "Geometry" page: a display group of the main rendering
// context with its caption, one control per choice set (a list for a list-mode set, a check box for a
// two-choice set) and a colour button for the group's custom colour. The controls write the user's
// choice straight into the sets; the dialog applies or cancels all sets together. An accepted
// snapshot of the controls tells whether the row was changed. Enter and Esc on a control are the
// dialog's OK and Cancel, which the row, a panel, passes on to it.
#pragma once

#include "app/controls/BaseDialog.h"
#include "app/controls/WindowDefs.h"

class CColoredButton;
class CEntityCheckBox;
class CEntityComboBox;
class CEntitySet;
class CRenderingContextEntity;
class QLabel;
class QWidget;

class CDisplayStylePanelDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int COLOR_BUTTON_ID = 123;
    // The width of each choice control unless the dialog sets a wider one for its captions.
    static constexpr int CONTROL_WIDTH = 100;
    static constexpr int COLOR_BUTTON_SIZE = 20;

    explicit CDisplayStylePanelDialog(QWidget* parent);
    ~CDisplayStylePanelDialog() override;

    // The group shown (not owned); null leaves the row without caption and choices. Returns 1.
    int SetEntity(CRenderingContextEntity* group);
    // The width of the choice controls (before Create); rows of one dialog share it.
    void SetControlWidth(int width) { m_nControlWidth = width; }
    // The width a list needs for the longest caption of the group's sets.
    int GetWidestCaption() const;
    CRenderingContextEntity* GetEntity() const { return m_pGroup; }
    // Makes the controls (once): caption, one control per set, the colour button. Returns the width the
    // row needs.
    int Create();

    // Every control shows its set's current choice. Returns 1.
    int UpdateControls();
    // The three sets take the masks as current choices (each set that exists), then the controls follow.
    void SetGroupStyle(int showMode, int style, int scheme);
    void SetColor(COLORREF color);
    COLORREF GetColor() const;
    // A control or the colour differs from the accepted snapshot.
    bool IsModified() const;
    // The controls' state and the colour become the accepted snapshot.
    void Accept();
    // Left edges (in the row's coordinates) of the show-mode, style and scheme control, -1 for none.
    int GetModesLeft() const;
    int GetStylesLeft() const;
    int GetSchemesLeft() const;
    // Moves the row and right-aligns its controls: the colour button at the right edge, the scheme,
    // style and show-mode controls leftwards from it, the caption at the left.
    void Arrange(int x, int y, int width, int height);

    // The controls, for the dialog and tests (null when absent).
    CEntityComboBox* GetCombo(int set) const { return m_pCombos[set]; }
    CEntityCheckBox* GetCheckBox(int set) const { return m_pChecks[set]; }
    CColoredButton* GetColorButton() const { return m_pColorButton; }
    QLabel* GetCaption() const { return m_pCaption; }

protected:
    bool OnUserMessage(int message, QWidget* from) override;

private:
    // The choice controls of set index 0 (show modes), 1 (styles) or 2 (schemes).
    CEntitySet* GetSet(int set) const;
    QWidget* GetControl(int set) const;
    int LeftOf(int set) const;
    // Tells the dialog to recompute its Apply state.
    void ReportChange();

    CRenderingContextEntity* m_pGroup = nullptr;
    QLabel* m_pCaption = nullptr;
    CEntityComboBox* m_pCombos[3] = {nullptr, nullptr, nullptr};
    CEntityCheckBox* m_pChecks[3] = {nullptr, nullptr, nullptr};
    CColoredButton* m_pColorButton;
    int m_nAcceptedIndex[3] = {-1, -1, -1};
    int m_nAcceptedCheck[3] = {-1, -1, -1};
    bool m_bCreated = false;
    int m_nControlWidth = CONTROL_WIDTH;
    int m_nTop = 0;
    int m_nInset = 3;
    int m_nX = 3;
    int m_nGap = 3;
};
