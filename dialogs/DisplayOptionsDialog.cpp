// The display options window: its two pages, the molecule choice, the Apply state, and OK, Apply and
// Cancel in the order the application relies on (it is told before the choices become applied, so it
// still sees what changed).
#include "dialogs/DisplayOptionsDialog.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>

#include <algorithm>

#include "app/document/DisplayOptionsListener.h"
#include "app/document/DisplayPropertiesListener.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NumericEdit.h"
#include "app/surface/SurfaceSet.h"
#include "dialogs/DisplayStylePanel.h"
#include "model/Molecule.h"
#include "model/RenderingContext.h"

namespace {

// One row of the field table. The label goes to the edit, isFloat picks its mode, and min and max
// become its accepted range. LayOutSizesPage turns column into a multiple of the column pitch and
// row into an index of its rowY table.
struct CFieldSpec {
    const char* label;
    bool isFloat;
    double min, max;
    int box;          // index into BOX_CAPTIONS
    int column, row;  // 1-based place on the "Sizes" page
};

// The field table, in the order of CDisplayOptionsDialog::Field. Integer sizes are tenths of the
// document's value; the voxel count is bounded by what the surface grid can hold.
const CFieldSpec FIELDS[CDisplayOptionsDialog::FIELD_COUNT] = {
    {"Stick size", false, 1, 10, 3, 1, 4},
    {"Ball size", false, 1, 10, 3, 1, 3},
    {"CPK Scale", true, 0.01, 2, 3, 2, 3},
    {"Star size", false, 1, 10, 3, 2, 4},
    {"Ribbon width", true, 0.01, 2, 0, 1, 1},
    {"Strand width", true, 0.01, 2, 1, 2, 1},
    {"Helix radius", true, 0.01, 2, 1, 2, 2},
    {"Trace radius", false, 1, 10, 2, 3, 1},
    {"Worm radius", false, 1, 10, 2, 3, 2},
    {"Solvent radius", true, 0, 5, 4, 3, 3},
    {"Smooth factor", true, 0.001, 1, 4, 3, 4},
    {"Voxel count", false, CSurfaceSet::MIN_VOXEL_COUNT, CSurfaceSet::MAX_VOXEL_COUNT, 4, 3, 5},
};

// The first three boxes stand side by side above the others. "Atoms" spans the first two columns
// of the lower band, and "Surface" takes the third.
const char* const BOX_CAPTIONS[5] = {"Ribbons", "Schematic", "Trace", "Atoms", "Surface"};
// The first caption stands at the left margin over the group captions. The other three stand over
// the first row's mode, style and scheme controls.
const char* const COLUMN_CAPTIONS[4] = {"Group:", "Modes:", "Styles:", "Schemes:"};

// With FIELD_GAP_Y this gives a row step of 30 pixels on the "Sizes" page.
const int FIELD_HEIGHT = 20;
const int FIELD_MIN_WIDTH = 120;
// Added to the common field width, this gives the column pitch, which is also the width of a
// one-column box.
const int FIELD_GAP_X = 20;
const int FIELD_GAP_Y = 10;
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 24;

} // namespace

CDisplayOptionsDialog::CDisplayOptionsDialog(QWidget* parent)
    : CBaseDialog("Display options", false, false, WS_SYSMENU, parent) {}

CDisplayOptionsDialog::~CDisplayOptionsDialog() = default;

// Neither pointer is owned, and either may be null. NotifyApplication and OnMoleculeChosen check
// each one before calling it.
void CDisplayOptionsDialog::SetListeners(CDisplayPropertiesListener* listener, CDisplayOptionsListener* options) {
    m_pListener = listener;
    m_pOptionsListener = options;
}

// One row per context entity, in the context's order. Each row is a hidden child of the dialog
// with no controls yet; Create builds and places them, and ShowPage(0) shows them.
int CDisplayOptionsDialog::SetRenderingContext(CRenderingContext* context) {
    if (!context)
        return 0;
    m_pContext = context;
    for (int i = 0; i < context->CountEntities(); ++i) {
        auto* panel = new CDisplayStylePanelDialog(this);
        panel->SetEntity(context->GetEntity(i));
        panel->hide();
        m_Panels.push_back(panel);
    }
    return 1;
}

int CDisplayOptionsDialog::SetMolecules(CVector_CNode* molecules) {
    m_pMolecules = molecules;
    return 1;
}

// The order matters. The rows are built and stacked at their natural width first. Then the fields
// are built, which fixes the "Sizes" width and so the client width. Only then can the rows be
// arranged at that width and the captions, molecule row and buttons be placed. A second call
// returns true and does nothing.
bool CDisplayOptionsDialog::Create() {
    if (m_bCreated)
        return true;
    m_bCreated = true;
    m_pTabBar = new QTabBar(this);
    m_pTabBar->addTab("Geometry");
    m_pTabBar->addTab("Sizes");
    m_pTabBar->adjustSize();
    // Page contents start 3 pixels under the tab bar.
    m_nPageTop = m_pTabBar->height() + 3;
    m_nInset = 3;
    // The first row starts 30 pixels below the page top, which leaves room for the column
    // captions.
    m_nPageHeight = m_nPageTop + 30;

    // The rows, then once more at the common width so that their controls line up on the right.
    m_nWidestPanel = 0;
    // One width for every list, wide enough for the longest caption and the list's arrow.
    int controlWidth = CDisplayStylePanelDialog::CONTROL_WIDTH;
    // The list width is the largest of CONTROL_WIDTH and each row's widest caption plus 36 pixels
    // for the arrow. For example, a 100-pixel caption asks for 136.
    for (CDisplayStylePanelDialog* panel : m_Panels)
        controlWidth = std::max(controlWidth, panel->GetWidestCaption() + 36);
    for (CDisplayStylePanelDialog* panel : m_Panels) {
        panel->SetControlWidth(controlWidth);
        int width = panel->Create();
        // Rows stack with a 2-pixel gap. m_nPageHeight ends 2 pixels below the last row.
        panel->move(m_nInset, m_nPageHeight);
        m_nPageHeight += panel->height() + 2;
        m_nWidestPanel = std::max(m_nWidestPanel, width);
    }

    CreateFields();
    // The "Sizes" page needs three columns of fields inside their boxes.
    const int fieldWidth = m_pFields[0] ? m_pFields[0]->width() : FIELD_MIN_WIDTH;
    // This is an 18-pixel margin on each side of three column pitches. For example, 120-pixel
    // fields give 18 + 3 * 140 + 18 = 456.
    const int sizesWidth = 18 + 3 * (fieldWidth + FIELD_GAP_X) + 18;
    const int clientWidth = std::max(m_nWidestPanel + 2 * m_nInset, sizesWidth);
    // y restarts where the stacking loop started, so the rows keep their heights and places. Only
    // their width changes, with their controls pushed to the right.
    int y = m_nPageTop + 30;
    for (CDisplayStylePanelDialog* panel : m_Panels) {
        panel->Arrange(m_nInset, y, clientWidth - 2 * m_nInset, panel->height());
        y += panel->height() + 2;
    }

    // Column captions over the first row's controls.
    for (int i = 0; i < 4; ++i)
        m_pCaptions[i] = new QLabel(COLUMN_CAPTIONS[i], this);
    m_pCaptions[0]->setGeometry(m_nMargin, m_nPageTop, clientWidth / 5, 15);
    if (!m_Panels.empty()) {
        // A set without a control reports -1. This is clamped to 0, so its caption falls to the
        // row's left edge instead of outside it.
        const int lefts[3] = {m_Panels[0]->GetModesLeft(), m_Panels[0]->GetStylesLeft(),
                              m_Panels[0]->GetSchemesLeft()};
        for (int i = 0; i < 3; ++i)
            m_pCaptions[i + 1]->setGeometry(m_Panels[0]->x() + std::max(lefts[i], 0) + 3, m_nPageTop,
                                            clientWidth / 5, 15);
    }

    // The bottom of the lower boxes, measured from the same page top as the rows.
    const int sizesBottom = LayOutSizesPage(m_nPageTop);

    // The molecule choice under the rows, set off by a line; the buttons below it and below the
    // boxes of the "Sizes" page.
    m_nPageHeight += 40;
    // This is the top of the button row. It is the largest of three values: the end of the
    // "Geometry" rows plus the 40-pixel molecule row, a floor of 230 pixels below the page top,
    // and the bottom of the "Sizes" boxes. The molecule row occupies the 40 pixels just above it.
    const int bottom = std::max({m_nPageHeight, m_nPageTop + 230, sizesBottom});
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    // The separator lies 30 pixels above the button row, 10 pixels into the molecule row's band.
    m_pSeparator->setGeometry(m_nMargin, bottom - 40 + 10, clientWidth - 2 * m_nMargin, 5);
    m_pMoleculeLabel = new QLabel("Molecule:", this);
    m_pMoleculeCombo = new CNotifyCombo(this);
    // OnNotify matches this ID to tell a molecule choice apart from other notifications.
    m_pMoleculeCombo->SetDlgCtrlID(MOLECULE_COMBO_ID);
    m_pMoleculeCombo->SetOwner(this);
    // The label is at least 50 pixels wide, and otherwise its text's advance plus 4.
    const int labelWidth = std::max(50, QFontMetrics(m_pMoleculeLabel->font()).horizontalAdvance("Molecule:") + 4);
    // This centres the label and the 150-pixel list together. For example, a client width of 456
    // with a 54-pixel label gives (456 - 204) / 2 = 126.
    const int rowLeft = (clientWidth - (labelWidth + 150)) / 2;
    m_pMoleculeCombo->setGeometry(rowLeft + labelWidth, bottom - 22, 150, 22);
    m_pMoleculeLabel->setGeometry(rowLeft, bottom - 22 + 2, labelWidth, 18);

    // OK, Apply and Cancel in one centred row below the pages.
    m_pOK = new QPushButton("OK", this);
    m_pApply = new QPushButton("Apply", this);
    m_pCancel = new QPushButton("Cancel", this);
    m_pOK->setDefault(true);
    // Three 75-pixel buttons with 5-pixel gaps are centred. For example, a client width of 456
    // gives (456 - 225 - 10) / 2 = 110, so the buttons start at 110, 190 and 270.
    int x = (clientWidth - 3 * BUTTON_WIDTH - 10) / 2;
    for (QPushButton* button : {m_pOK, m_pApply, m_pCancel}) {
        button->setGeometry(x, bottom + 5, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += BUTTON_WIDTH + 5;
    }
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    // Apply can also be reached through OnCommand with APPLY_ID. Both paths end in OnApply.
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    m_pTabBar->setGeometry(0, 0, clientWidth, m_pTabBar->height());
    // Switching tabs only toggles visibility, because both pages share the same area under the tab
    // bar.
    connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int page) { ShowPage(page); });
    // The window height is the button row, the button height and a 10-pixel bottom margin. It
    // cannot be resized afterwards.
    setFixedSize(clientWidth, bottom + 5 + BUTTON_HEIGHT + 10);

    // The first tab added is current, so the window opens on "Geometry" with the fields and boxes
    // hidden.
    ShowPage(m_pTabBar->currentIndex());
    UpdateControls();
    // Setting each field to its own value fixes its mode and its accepted value.
    for (int f = 0; f < FIELD_COUNT; ++f)
        FIELDS[f].isFloat ? SetFloat(Field(f), GetFloat(Field(f))) : SetInt(Field(f), GetInt(Field(f)));
    // The initial state becomes the accepted one, so nothing counts as modified and Apply starts
    // disabled.
    AcceptAll();
    UpdateApplyState();
    return true;
}

// Each field gets its label, mode and range from FIELDS, in Field order. Afterwards all of them
// share one width, set by the longest label.
void CDisplayOptionsDialog::CreateFields() {
    int widest = 0;
    for (int f = 0; f < FIELD_COUNT; ++f) {
        m_pFields[f] = new CNumericEdit(FIELDS[f].label, this, FIELDS[f].isFloat, WS_TABSTOP);
        m_pFields[f]->SetMinValue(FIELDS[f].min);
        m_pFields[f]->SetMaxValue(FIELDS[f].max);
        widest = std::max(widest, QFontMetrics(m_pFields[f]->font()).horizontalAdvance(FIELDS[f].label));
    }
    // These are the solvent radius and smoothing factor a field shows until a caller sets them.
    // Create later re-sets and accepts them.
    SetFloat(SOLVENT_RADIUS, 0.0f);
    SetFloat(SMOOTH_FACTOR, 0.1f);
    // The width is the widest label plus 8 pixels plus the first field's edit column, with a floor
    // of 120. For example, a 90-pixel label and a 40-pixel edit column give 138.
    const int width = std::max(FIELD_MIN_WIDTH, widest + 8 + m_pFields[0]->m_nEditColumn);
    for (CNumericEdit* field : m_pFields)
        field->resize(width, FIELD_HEIGHT);
}

int CDisplayOptionsDialog::LayOutSizesPage(int pageTop) {
    const int width = m_pFields[0]->width();
    const int pitch = width + FIELD_GAP_X;
    for (int b = 0; b < 5; ++b)
        m_pBoxes[b] = new QGroupBox(BOX_CAPTIONS[b], this);
    // A box's first row lies under its title and frame, whose height the style gives for the font in
    // use (20 pixels at the drawn-up font).
    const int titleRoom = std::max(20, m_pBoxes[0]->contentsRect().top());
    // The boxes start 10 pixels below the page top, and the fields are placed relative to them.
    const int boxTop = pageTop + 10;
    // The boxes start at x = 18, so a first-column field at 30 sits 12 pixels inside its box.
    const int x0 = 30, y0 = boxTop + titleRoom;
    // Rows 1 and 2 in the upper boxes; rows 3 to 5, 20 pixels lower in their boxes, in "Atoms" and
    // "Surface".
    const int upperHeight = titleRoom + 2 * (FIELD_HEIGHT + FIELD_GAP_Y) + 10;
    // The lower boxes start 5 pixels below the upper ones.
    const int lowerTop = boxTop + upperHeight + 5;
    const int lowerY = lowerTop + titleRoom + 20;
    // Index 0 is unused because FIELDS rows are 1-based. For example, a page top of 30 and 20
    // pixels of title room give a box top of 40, rows at 60 and 90, an upper height of 90, a lower
    // top of 135, and rows at 175, 205 and 235.
    const int rowY[6] = {0, y0, y0 + FIELD_HEIGHT + FIELD_GAP_Y, lowerY, lowerY + FIELD_HEIGHT + FIELD_GAP_Y,
                         lowerY + 2 * (FIELD_HEIGHT + FIELD_GAP_Y)};
    // The field's x is x0 plus (column - 1) pitches, and its y comes from its row.
    for (int f = 0; f < FIELD_COUNT; ++f)
        m_pFields[f]->MoveAndLayout(
            QRect(x0 + (FIELDS[f].column - 1) * pitch, rowY[FIELDS[f].row], width, FIELD_HEIGHT));
    // The lower boxes end 15 pixels below the last row. In the example above this is 235 + 20 + 15
    // - 135 = 135, so the method returns 270.
    const int lowerHeight = rowY[5] + FIELD_HEIGHT + 15 - lowerTop;
    const QRect boxes[5] = {QRect(18, boxTop, pitch, upperHeight), QRect(18 + pitch, boxTop, pitch, upperHeight),
                            QRect(18 + 2 * pitch, boxTop, pitch, upperHeight),
                            QRect(18, lowerTop, 2 * pitch, lowerHeight),
                            QRect(18 + 2 * pitch, lowerTop, pitch, lowerHeight)};
    for (int b = 0; b < 5; ++b) {
        m_pBoxes[b]->setGeometry(boxes[b]);
        // Without lowering, a box created after the fields would be drawn over them.
        m_pBoxes[b]->lower();  // behind the fields it frames
    }
    return lowerTop + lowerHeight;
}

// Any page other than 0 shows "Sizes". The null checks let this run before Create has made the
// controls.
void CDisplayOptionsDialog::ShowPage(int page) {
    const bool geometry = page == 0;
    for (CDisplayStylePanelDialog* panel : m_Panels)
        panel->setVisible(geometry);
    for (QLabel* caption : m_pCaptions)
        if (caption)
            caption->setVisible(geometry);
    for (QWidget* w : {static_cast<QWidget*>(m_pMoleculeCombo), static_cast<QWidget*>(m_pMoleculeLabel),
                       static_cast<QWidget*>(m_pSeparator)})
        if (w)
            w->setVisible(geometry);
    for (CNumericEdit* field : m_pFields)
        if (field)
            field->setVisible(!geometry);
    for (QGroupBox* box : m_pBoxes)
        if (box)
            box->setVisible(!geometry);
}

// Before Create only the rows are refreshed, and rows without controls do nothing.
int CDisplayOptionsDialog::UpdateControls() {
    for (CDisplayStylePanelDialog* panel : m_Panels)
        panel->UpdateControls();
    if (!m_pMoleculeCombo)
        return 1;
    // The selection is read before clear, because clearing drops it.
    const int remembered = m_pMoleculeCombo->currentIndex();
    m_pMoleculeCombo->clear();
    m_pMoleculeCombo->addItem("All");
    // Without a molecule vector the list holds only "All" and has no selection. NotifyApplication
    // then reports nothing.
    if (!m_pMolecules) {
        m_pMoleculeCombo->setCurrentIndex(-1);
        return 1;
    }
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        // Nodes that are not molecules get no entry.
        auto* molecule = dynamic_cast<CMolecule*>(m_pMolecules->Get(i));
        if (!molecule)
            continue;
        const char* id = molecule->GetID();
        m_pMoleculeCombo->addItem(id ? QString::fromLocal8Bit(id) : QString("<<Molecule>>"));
    }
    const int molecules = m_pMoleculeCombo->count() - 1;
    // A remembered index that is now out of range falls back to 0, "All". For example, index 3
    // with two molecules becomes 0.
    m_pMoleculeCombo->setCurrentIndex(remembered >= 0 && remembered <= molecules ? remembered : 0);
    return 1;
}

// The first row in context order whose group mask shares a bit with groupMask. A mask of 0 matches
// no row.
CDisplayStylePanelDialog* CDisplayOptionsDialog::FindPanel(int groupMask) const {
    for (CDisplayStylePanelDialog* panel : m_Panels) {
        CRenderingContextEntity* group = panel->GetEntity();
        if (group && group->m_group && (group->m_group->GetMask() & groupMask))
            return panel;
    }
    return nullptr;
}

void CDisplayOptionsDialog::SetGroupColor(int groupMask, COLORREF color) {
    if (CDisplayStylePanelDialog* panel = FindPanel(groupMask))
        panel->SetColor(color);
}

COLORREF CDisplayOptionsDialog::GetGroupColor(int groupMask) const {
    CDisplayStylePanelDialog* panel = FindPanel(groupMask);
    return panel ? panel->GetColor() : 0;
}

void CDisplayOptionsDialog::SetGroupStyle(int groupMask, int showMode, int style, int scheme) {
    if (CDisplayStylePanelDialog* panel = FindPanel(groupMask))
        panel->SetGroupStyle(showMode, style, scheme);
}

// Rows are checked first, then fields. The first difference ends the search.
bool CDisplayOptionsDialog::IsModified() const {
    for (CDisplayStylePanelDialog* panel : m_Panels)
        if (panel->IsModified())
            return true;
    for (CNumericEdit* field : m_pFields)
        if (field && field->IsModified())
            return true;
    return false;
}

void CDisplayOptionsDialog::UpdateApplyState() {
    if (m_pApply)
        m_pApply->setEnabled(IsModified());
}

// Takes the snapshot that IsModified compares against: each row's choices and colour, and each
// field's value.
void CDisplayOptionsDialog::AcceptAll() {
    for (CDisplayStylePanelDialog* panel : m_Panels)
        panel->Accept();
    for (CNumericEdit* field : m_pFields)
        if (field)
            field->Accept();
}

// ---- the twelve values ----

void CDisplayOptionsDialog::SetInt(Field f, int v) {
    // Before CreateFields has made the field, the value is dropped.
    if (m_pFields[f])
        m_pFields[f]->SetIntValue(v);
}

void CDisplayOptionsDialog::SetFloat(Field f, float v) {
    if (m_pFields[f])
        m_pFields[f]->SetFloatValue(v);
}

// Before Create, reads give 0.
int CDisplayOptionsDialog::GetInt(Field f) const { return m_pFields[f] ? m_pFields[f]->GetIntValue() : 0; }

float CDisplayOptionsDialog::GetFloat(Field f) const { return m_pFields[f] ? m_pFields[f]->GetFloatValue() : 0.0f; }

void CDisplayOptionsDialog::SetStickSize(int v) { SetInt(STICK_SIZE, v); }
void CDisplayOptionsDialog::SetBallSize(int v) { SetInt(BALL_SIZE, v); }
void CDisplayOptionsDialog::SetCPKScale(float v) { SetFloat(CPK_SCALE, v); }
void CDisplayOptionsDialog::SetStarSize(int v) { SetInt(STAR_SIZE, v); }
void CDisplayOptionsDialog::SetRibbonWidth(float v) { SetFloat(RIBBON_WIDTH, v); }
void CDisplayOptionsDialog::SetStrandWidth(float v) { SetFloat(STRAND_WIDTH, v); }
void CDisplayOptionsDialog::SetHelixRadius(float v) { SetFloat(HELIX_RADIUS, v); }
void CDisplayOptionsDialog::SetTraceRadius(int v) { SetInt(TRACE_RADIUS, v); }
void CDisplayOptionsDialog::SetWormRadius(int v) { SetInt(WORM_RADIUS, v); }
void CDisplayOptionsDialog::SetSolventRadius(float v) { SetFloat(SOLVENT_RADIUS, v); }
void CDisplayOptionsDialog::SetSmoothFactor(float v) { SetFloat(SMOOTH_FACTOR, v); }
void CDisplayOptionsDialog::SetVoxelCount(int v) { SetInt(VOXEL_COUNT, v); }
int CDisplayOptionsDialog::GetStickSize() const { return GetInt(STICK_SIZE); }
int CDisplayOptionsDialog::GetBallSize() const { return GetInt(BALL_SIZE); }
float CDisplayOptionsDialog::GetCPKScale() const { return GetFloat(CPK_SCALE); }
int CDisplayOptionsDialog::GetStarSize() const { return GetInt(STAR_SIZE); }
float CDisplayOptionsDialog::GetRibbonWidth() const { return GetFloat(RIBBON_WIDTH); }
float CDisplayOptionsDialog::GetStrandWidth() const { return GetFloat(STRAND_WIDTH); }
float CDisplayOptionsDialog::GetHelixRadius() const { return GetFloat(HELIX_RADIUS); }
int CDisplayOptionsDialog::GetTraceRadius() const { return GetInt(TRACE_RADIUS); }
int CDisplayOptionsDialog::GetWormRadius() const { return GetInt(WORM_RADIUS); }
float CDisplayOptionsDialog::GetSolventRadius() const { return GetFloat(SOLVENT_RADIUS); }
float CDisplayOptionsDialog::GetSmoothFactor() const { return GetFloat(SMOOTH_FACTOR); }
int CDisplayOptionsDialog::GetVoxelCount() const { return GetInt(VOXEL_COUNT); }

// ---- buttons and notifications ----

int CDisplayOptionsDialog::ApplyChanges() {
    // Without a context nothing is applied or accepted, and the result is 0.
    if (!m_pContext)
        return 0;
    // The context applies its choices before the controls accept, so the new snapshot matches what
    // is now applied.
    m_pContext->ApplyChanges();
    AcceptAll();
    UpdateApplyState();
    return 1;
}

int CDisplayOptionsDialog::CancelChanges() {
    if (!m_pContext)
        return 0;
    m_pContext->CancelChanges();
    // A size typed and not applied is given up: the next opening accepts what the fields show.
    for (CNumericEdit* field : m_pFields)
        if (field)
            field->RevertValue();
    UpdateApplyState();
    return 1;
}

// Entry 0 is "All", so list index n maps to vector entry n - 1. Index 0 and -1 give null.
CNode* CDisplayOptionsDialog::ChosenMolecule(int selection) const {
    return selection >= 1 && m_pMolecules ? m_pMolecules->Get(selection - 1) : nullptr;
}

CNode* CDisplayOptionsDialog::GetChosenMolecule() const {
    return m_pMoleculeCombo ? ChosenMolecule(m_pMoleculeCombo->currentIndex()) : nullptr;
}

// With no selection (-1) nothing is reported. A molecule needs the options listener, and the whole
// scene needs the properties listener.
void CDisplayOptionsDialog::NotifyApplication() {
    const int s = m_pMoleculeCombo ? m_pMoleculeCombo->currentIndex() : -1;
    if (s >= 1) {
        if (CNode* molecule = ChosenMolecule(s); molecule && m_pOptionsListener)
            m_pOptionsListener->OnMoleculeDisplayPropertiesChanged(molecule);
    } else if (s == 0 && m_pListener) {
        m_pListener->OnDisplayPropertiesChanged();
    }
}

void CDisplayOptionsDialog::OnOK() {
    // The base OnOK runs first. The report and the apply follow, so the application still sees the
    // unapplied changes.
    CBaseDialog::OnOK();
    NotifyApplication();
    ApplyChanges();
}

void CDisplayOptionsDialog::OnApply() {
    NotifyApplication();
    ApplyChanges();
}

void CDisplayOptionsDialog::OnCancel() {
    // The changes are given up before the base class handles Cancel.
    CancelChanges();
    CBaseDialog::OnCancel();
}

bool CDisplayOptionsDialog::OnCommand(int id) {
    // The Apply command takes the same path as the Apply button.
    if (id == APPLY_ID) {
        OnApply();
        return true;
    }
    return CBaseDialog::OnCommand(id);
}

// A new choice asks the options listener to read the display properties back from the chosen
// molecule, or from the whole scene for "All".
void CDisplayOptionsDialog::OnMoleculeChosen() {
    const int s = m_pMoleculeCombo->currentIndex();
    if (!m_pOptionsListener)
        return;
    if (s >= 1) {
        if (CNode* molecule = ChosenMolecule(s))
            m_pOptionsListener->ExtractMoleculeDisplayProperties(molecule);
    } else if (s == 0) {
        m_pOptionsListener->ExtractSceneDisplayProperties();
    }
}

bool CDisplayOptionsDialog::OnNotify(QWidget* from, int id, int code) {
    if (id == MOLECULE_COMBO_ID && code == NOTIFY_CODE_SELCHANGE) {
        OnMoleculeChosen();
        return true;
    }
    return CBaseDialog::OnNotify(from, id, code);
}

bool CDisplayOptionsDialog::OnUserMessage(int message, QWidget* from) {
    // Every field edit and colour choice rechecks IsModified, so Apply follows the current state.
    if (message == WM_NUMERIC_EDIT_CHANGED || message == WM_COLOR_CHOSEN) {
        UpdateApplyState();
        return true;
    }
    return CBaseDialog::OnUserMessage(message, from);
}

void CDisplayOptionsDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // A spontaneous show event comes from the window system. It leaves pending edits and the
    // position alone; only shows made by the program refresh, accept and recentre.
    if (event->spontaneous())
        return;
    UpdateControls();
    // Whatever the refreshed window shows becomes the baseline, so Apply stays disabled until
    // something changes.
    AcceptAll();
    UpdateApplyState();
    // The main window's frame is used, else the primary screen's available area. With neither, the
    // rectangle is invalid and the window is not moved.
    const QRect area = m_pMainWindow ? m_pMainWindow->frameGeometry()
                                     : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                         : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    if (m_pOK)
        m_pOK->setFocus();
}
