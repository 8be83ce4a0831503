// The modeless "Display options" window: one display style row per display group of the application's
// main rendering context (page "Geometry", with the "Molecule:" choice of the whole scene or one
// molecule) and twelve numeric geometry and surface values (page "Sizes"). OK and Apply report to the
// application, which carries everything into the document, the colour manager and the surfaces; the
// dialog owns no model data.
#pragma once

#include <vector>

#include "app/controls/BaseDialog.h"
#include "app/controls/WindowDefs.h"
#include "model/Vector.h"

class CDisplayOptionsListener;
class CDisplayPropertiesListener;
class CDisplayStylePanelDialog;
class CNotifyCombo;
class CNumericEdit;
class CRenderingContext;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabBar;

class CDisplayOptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int TAB_ID = 61470;
    static constexpr int MOLECULE_COMBO_ID = 61471;
    static constexpr int APPLY_ID = 1017;
    static constexpr int SEPARATOR_ID = 1234;

    // The twelve numeric fields, in the order IsModified compares them.
    enum Field {
        STICK_SIZE, BALL_SIZE, CPK_SCALE, STAR_SIZE, RIBBON_WIDTH, STRAND_WIDTH, HELIX_RADIUS, TRACE_RADIUS,
        WORM_RADIUS, SOLVENT_RADIUS, SMOOTH_FACTOR, VOXEL_COUNT, FIELD_COUNT
    };

    explicit CDisplayOptionsDialog(QWidget* parent = nullptr);
    ~CDisplayOptionsDialog() override;

    // Who hears OK and Apply (not owned): the scene-wide report, and the one-molecule report and the
    // read-back of display groups.
    void SetListeners(CDisplayPropertiesListener* listener, CDisplayOptionsListener* options);
    // The window the dialog centres on when shown (not owned; null: the screen).
    void SetMainWindow(QWidget* window) { m_pMainWindow = window; }

    // Keeps the context and makes one row per display group; 0 for null. Called once.
    int SetRenderingContext(CRenderingContext* context);
    CRenderingContext* GetRenderingContext() const { return m_pContext; }
    // Keeps the molecule vector for the molecule choice; nothing is refreshed. Returns 1.
    int SetMolecules(CVector_CNode* molecules);
    // Makes the controls and lays the window out, once; the setters need it.
    bool Create();
    bool IsCreated() const { return m_bCreated; }

    // Every row shows its sets; the molecule choice is refilled ("All" and each molecule's ID),
    // keeping its selection when it still exists. Returns 1.
    int UpdateControls();
    // The custom colour of the first row whose group mask shares a bit with groupMask (0 when none).
    void SetGroupColor(int groupMask, COLORREF color);
    COLORREF GetGroupColor(int groupMask) const;
    // The choices of the first matching row.
    void SetGroupStyle(int groupMask, int showMode, int style, int scheme);
    // A row or a field differs from its accepted state.
    bool IsModified() const;
    // Apply is enabled exactly when something is modified.
    void UpdateApplyState();

    // The twelve values; stick, ball, star, trace and worm in tenths.
    void SetStickSize(int v);
    void SetBallSize(int v);
    void SetCPKScale(float v);
    void SetStarSize(int v);
    void SetRibbonWidth(float v);
    void SetStrandWidth(float v);
    void SetHelixRadius(float v);
    void SetTraceRadius(int v);
    void SetWormRadius(int v);
    void SetSolventRadius(float v);
    void SetSmoothFactor(float v);
    void SetVoxelCount(int v);
    int GetStickSize() const;
    int GetBallSize() const;
    float GetCPKScale() const;
    int GetStarSize() const;
    float GetRibbonWidth() const;
    float GetStrandWidth() const;
    float GetHelixRadius() const;
    int GetTraceRadius() const;
    int GetWormRadius() const;
    float GetSolventRadius() const;
    float GetSmoothFactor() const;
    int GetVoxelCount() const;

    // The context's current choices become the applied ones and every row and field accepts its state
    // (0 without a context); or the applied choices come back and every field shows its accepted value
    // again, the one in force (the rows follow the choices when the window is shown).
    int ApplyChanges();
    int CancelChanges();
    // The Apply button: report to the application, then apply.
    void OnApply();
    // Shows page 0 ("Geometry") or 1 ("Sizes").
    void ShowPage(int page);
    // The molecule the panel works on; null for the whole scene.
    CNode* GetChosenMolecule() const;

    // Controls, for tests.
    const std::vector<CDisplayStylePanelDialog*>& GetPanels() const { return m_Panels; }
    CNumericEdit* GetField(Field f) const { return m_pFields[f]; }
    CNotifyCombo* GetMoleculeCombo() const { return m_pMoleculeCombo; }
    QPushButton* GetOKButton() const { return m_pOK; }
    QPushButton* GetApplyButton() const { return m_pApply; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QTabBar* GetTabBar() const { return m_pTabBar; }

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnCommand(int id) override;
    bool OnNotify(QWidget* from, int id, int code) override;
    bool OnUserMessage(int message, QWidget* from) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateFields();
    // Places the fields and boxes of the "Sizes" page; the bottom of its boxes.
    int LayOutSizesPage(int pageTop);
    void AcceptAll();
    // Reports to the application: one molecule or the whole scene, by the molecule choice.
    void NotifyApplication();
    void OnMoleculeChosen();
    CDisplayStylePanelDialog* FindPanel(int groupMask) const;
    CNode* ChosenMolecule(int selection) const;
    void SetInt(Field f, int v);
    void SetFloat(Field f, float v);
    int GetInt(Field f) const;
    float GetFloat(Field f) const;

    CRenderingContext* m_pContext = nullptr;
    CVector_CNode* m_pMolecules = nullptr;
    CDisplayPropertiesListener* m_pListener = nullptr;
    CDisplayOptionsListener* m_pOptionsListener = nullptr;
    QWidget* m_pMainWindow = nullptr;
    std::vector<CDisplayStylePanelDialog*> m_Panels;  // children of the dialog
    CNumericEdit* m_pFields[FIELD_COUNT] = {};
    QTabBar* m_pTabBar = nullptr;
    QLabel* m_pCaptions[4] = {};
    QGroupBox* m_pBoxes[5] = {};
    QLabel* m_pMoleculeLabel = nullptr;
    CNotifyCombo* m_pMoleculeCombo = nullptr;
    QFrame* m_pSeparator = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bCreated = false;
    int m_nPageTop = 0;
    int m_nMargin = 5;
    int m_nInset = 0;
    int m_nPageHeight = 0;
    int m_nWidestPanel = 0;
};
