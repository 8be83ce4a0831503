// The display style row: controls made from the group's sets, their accepted snapshot and layout.
#include "dialogs/DisplayStylePanel.h"

#include <QFontMetrics>

#include <algorithm>
#include <QLabel>

#include "app/controls/DialogUnits.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/EntityControls.h"
#include "model/RenderingContext.h"

namespace {
// Row height. The lists and check boxes are 2 pixels shorter.
const int ROW_HEIGHT = 24;
}

// The colour button exists from construction, so SetColor, GetColor and Accept work before Create.
// It stays hidden until Create places it.
CDisplayStylePanelDialog::CDisplayStylePanelDialog(QWidget* parent)
    : CBaseDialog("", false, true, 0, parent), m_pColorButton(new CColoredButton(this)) {
    m_pColorButton->hide();
}

CDisplayStylePanelDialog::~CDisplayStylePanelDialog() = default;

// Without a group, Create makes only the colour button.
int CDisplayStylePanelDialog::SetEntity(CRenderingContextEntity* group) {
    m_pGroup = group;
    return 1;
}

// Set 0 is the show modes, 1 the styles, and any other value the schemes.
CEntitySet* CDisplayStylePanelDialog::GetSet(int set) const {
    if (!m_pGroup)
        return nullptr;
    return set == 0 ? m_pGroup->GetShowModes() : set == 1 ? m_pGroup->GetStyles() : m_pGroup->GetSchemes();
}

// A check box takes precedence over a list. The result is null when the set has neither.
QWidget* CDisplayStylePanelDialog::GetControl(int set) const {
    if (m_pChecks[set])
        return m_pChecks[set];
    return m_pCombos[set];
}

// Builds the row left to right from the inset: the caption, one control per set in list or boolean
// mode, then the colour button. Sets that are null or in another mode take no room. A second call
// returns the current width.
int CDisplayStylePanelDialog::Create() {
    if (m_bCreated)
        return width();
    m_bCreated = true;
    m_nX = m_nInset;
    if (m_pGroup) {
        const char* caption = m_pGroup->m_group ? m_pGroup->m_group->GetCaption() : nullptr;
        m_pCaption = new QLabel(QString::fromUtf8(caption ? caption : ""), this);
        // The caption's own width: its advance alone comes a pixel short of what a label draws.
        int captionWidth = caption ? CaptionWidth(m_pCaption) : 100;
        m_pCaption->setGeometry(m_nX, m_nTop, captionWidth, ROW_HEIGHT);
        m_nX += captionWidth + m_nGap;
        for (int set = 0; set < 3; ++set) {
            CEntitySet* entities = GetSet(set);
            if (!entities)
                continue;
            if (entities->GetMode() == CEntitySet::LIST_MODE) {
                auto* combo = new CEntityComboBox(this);
                combo->SetEntitySet(entities);
                combo->setGeometry(m_nX, m_nTop, m_nControlWidth, ROW_HEIGHT - 2);
                connect(combo, &CEntityComboBox::choiceChanged, this, [this] { ReportChange(); });
                m_pCombos[set] = combo;
            } else if (entities->GetMode() == CEntitySet::BOOL_MODE) {
                auto* check = new CEntityCheckBox(this);
                check->SetEntitySet(entities);
                check->UpdateFromSet();
                check->setGeometry(m_nX, m_nTop, m_nControlWidth, ROW_HEIGHT - 2);
                connect(check, &CEntityCheckBox::choiceChanged, this, [this] { ReportChange(); });
                m_pChecks[set] = check;
            } else {
                continue;
            }
            m_nX += m_nControlWidth + m_nGap;
        }
    }
    m_pColorButton->setGeometry(m_nX, m_nTop, COLOR_BUTTON_SIZE, COLOR_BUTTON_SIZE);
    m_pColorButton->show();
    m_nX += m_nGap + COLOR_BUTTON_SIZE;
    // The row's width is the end of the colour button plus the inset on the right.
    resize(m_nX + m_nInset, ROW_HEIGHT);
    return width();
}

// The widest entity caption across all three sets, in the row's font. It is 0 without a group.
int CDisplayStylePanelDialog::GetWidestCaption() const {
    QFontMetrics metrics(font());
    int widest = 0;
    for (int set = 0; set < 3; ++set) {
        CEntitySet* entities = GetSet(set);
        for (int i = 0; entities && i < entities->CountEntities(); ++i) {
            const char* caption = entities->GetEntity(i) ? entities->GetEntity(i)->GetCaption() : nullptr;
            if (caption)
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(caption)));
        }
    }
    return widest;
}

int CDisplayStylePanelDialog::UpdateControls() {
    for (int set = 0; set < 3; ++set) {
        if (m_pCombos[set])
            m_pCombos[set]->UpdateFromSet();
        if (m_pChecks[set])
            m_pChecks[set]->UpdateFromSet();
    }
    return 1;
}

// Each mask becomes its set's current entity, then the controls refresh to show the new choices.
void CDisplayStylePanelDialog::SetGroupStyle(int showMode, int style, int scheme) {
    const int masks[3] = {showMode, style, scheme};
    for (int set = 0; set < 3; ++set)
        if (CEntitySet* entities = GetSet(set))
            entities->SetCurrentEntity(masks[set]);
    UpdateControls();
}

void CDisplayStylePanelDialog::SetColor(COLORREF color) { m_pColorButton->SetColor(color); }

COLORREF CDisplayStylePanelDialog::GetColor() const { return m_pColorButton ? m_pColorButton->GetColor() : 0; }

// Only controls that exist are compared, so the -1 that Accept stores for a missing control is
// never read.
bool CDisplayStylePanelDialog::IsModified() const {
    for (int set = 0; set < 3; ++set)
        if (m_pCombos[set] && m_pCombos[set]->currentIndex() != m_nAcceptedIndex[set])
            return true;
    for (int set = 0; set < 3; ++set)
        if (m_pChecks[set] && (m_pChecks[set]->isChecked() ? 1 : 0) != m_nAcceptedCheck[set])
            return true;
    return m_pColorButton->GetColor() != m_pColorButton->GetAcceptedColor();
}

void CDisplayStylePanelDialog::Accept() {
    for (int set = 0; set < 3; ++set) {
        m_nAcceptedIndex[set] = m_pCombos[set] ? m_pCombos[set]->currentIndex() : -1;
        m_nAcceptedCheck[set] = m_pChecks[set] ? (m_pChecks[set]->isChecked() ? 1 : 0) : -1;
    }
    m_pColorButton->Accept();
}

int CDisplayStylePanelDialog::LeftOf(int set) const {
    QWidget* control = GetControl(set);
    return control ? control->x() : -1;
}

int CDisplayStylePanelDialog::GetModesLeft() const { return LeftOf(0); }
int CDisplayStylePanelDialog::GetStylesLeft() const { return LeftOf(1); }
int CDisplayStylePanelDialog::GetSchemesLeft() const { return LeftOf(2); }

// The caption stays at the left. The colour button goes to the right edge minus the inset, and the
// schemes, styles and modes controls go leftward from it, each a gap before the previous one.
void CDisplayStylePanelDialog::Arrange(int x, int y, int width, int height) {
    MoveTo(x, y, width, height, true);
    int right = width - m_nInset - COLOR_BUTTON_SIZE;
    m_pColorButton->move(right, m_nTop);
    for (int set = 2; set >= 0; --set) {
        QWidget* control = GetControl(set);
        if (!control)
            continue;
        right -= m_nGap + control->width();
        control->move(right, control->y());
    }
}

// Only a row whose parent is the options dialog reports. Otherwise nothing happens.
void CDisplayStylePanelDialog::ReportChange() {
    if (auto* dialog = qobject_cast<CDisplayOptionsDialog*>(parentWidget()))
        dialog->UpdateApplyState();
}

bool CDisplayStylePanelDialog::OnUserMessage(int message, QWidget* from) {
    // A colour choice counts as a change, just like a list or check box change.
    if (message == WM_COLOR_CHOSEN) {
        ReportChange();
        return true;
    }
    return CBaseDialog::OnUserMessage(message, from);
}
