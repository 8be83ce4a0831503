// The viewer's options window: pages, loading from the owner, preview and applying.
#include "seqpanel/SVOptionsDialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "app/document/SeqPanelHost.h"
#include "seqpanel/AminoAcidListCtrl.h"
#include "seqpanel/BoundedColorButton.h"
#include "seqpanel/ListElementProperties.h"
#include "seqpanel/PanelPrompts.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
constexpr int PAGE_INSET_SIDE = 8;
constexpr int PAGE_INSET_BOTTOM = 8;
// The minimum tab height; TabHeight uses the larger of this value (scaled by m_units) and the tab
// bar's own size hint.
constexpr int TAB_HEIGHT = 24;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_BAND = 30;  // the strip of OK, Apply and Cancel at the bottom

// Two chains 'A' of four alanines, without atoms: the preview's sample.
std::unique_ptr<CMolecule> MakeSample() {
    // The name array is static, so it lives as long as the program whatever the eight residues
    // keep from it.
    static char ala[] = "ALA";
    auto molecule = std::make_unique<CMolecule>();
    for (int c = 0; c < 2; ++c) {
        auto* chain = new CChain('A', 0);
        for (int r = 0; r < 4; ++r) {
            auto* residue = new CResidue(0, ala);
            residue->SetChain(chain);
            chain->AddResidue(residue);
        }
        // Each chain gets its four residues before it is attached to the molecule; both chains
        // carry the same id 'A' and number 0.
        chain->SetMolecule(molecule.get());
        molecule->AddChain(chain);
    }
    return molecule;
}

constexpr int RADIO_HEIGHT = 15;
constexpr int RADIO_PITCH = 19;  // from one radio button's top to the next
constexpr int RADIO_GROUP_GAP = 4;  // between the last radio button and the box's frame

// A box of radio buttons across the page at top, one under the other from right below the box's
// title and frame, whose height the style gives for the font in use; the box as tall as they need.
// The drawn-up pixels are scaled by the font in use.
QGroupBox* MakeRadioGroup(const char* title, QWidget* page, int top,
                          std::initializer_list<std::pair<const char*, QRadioButton**>> radios,
                          const CDialogUnits& units) {
    auto* group = new QGroupBox(QString::fromLatin1(title), page);
    // The height of 75 units is provisional: it only gives contentsRect the insets of the title
    // and frame, and the box is resized to fit below.
    group->setGeometry(5, top, page->width() - 10, units.Y(75));
    const QRect inside = group->contentsRect();
    int y = inside.top();
    for (const auto& [text, radio] : radios) {
        *radio = new QRadioButton(QString::fromLatin1(text), group);
        (*radio)->setGeometry(inside.left(), y, AtLeastCaption(*radio, inside.width()), units.Y(RADIO_HEIGHT));
        (*radio)->setFocusPolicy(Qt::StrongFocus);
        y += units.Y(RADIO_PITCH);
    }
    // frameBelow is the frame's thickness under the contents. Worked through with 1:1 units, a
    // content top of 20 and three radios: y ends at 77, so the height is 77 - 19 + 15 + 4 +
    // frameBelow, that is 77 + frameBelow.
    const int frameBelow = group->height() - 1 - inside.bottom();
    group->resize(group->width(),
                  y - units.Y(RADIO_PITCH) + units.Y(RADIO_HEIGHT) + units.Y(RADIO_GROUP_GAP) + frameBelow);
    return group;
}
} // namespace

CSVOptionsDialog::CSVOptionsDialog(CBaseSeqDialog* owner, CListElementProperties* target)
    : CBaseDialog("Options", false, false, WS_SYSMENU, owner), m_units(this), m_pTarget(target), m_pOwner(owner) {
    // The drawn-up pixels below are scaled by the font in use (m_units).
    resize(m_units.X(300), m_units.Y(350));
    const int w = width();
    const int h = height();
    m_pTabs = new QTabBar(this);
    m_pTabs->addTab("Common");
    m_pTabs->addTab("Colors");
    m_pTabs->setGeometry(0, 0, w, TabHeight());
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });

    m_pOK = new seqpanel::CNotifyButton("OK", this);
    m_pApply = new seqpanel::CNotifyButton("Apply", this);
    m_pCancel = new seqpanel::CNotifyButton("Cancel", this);
    seqpanel::CNotifyButton* buttons[3] = {m_pOK, m_pApply, m_pCancel};
    const int ids[3] = {IDOK, 1062, IDCANCEL};
    const int buttonWidth = m_units.X(BUTTON_WIDTH);
    int x = w / 2 - (buttonWidth * 3 - 2 * 5) / 2;
    // Each step moves x right by one button width plus 5, and each button is given its control id
    // from ids.
    for (int i = 0; i < 3; ++i, x += buttonWidth + 5) {
        buttons[i]->setGeometry(x, h - m_units.Y(BUTTON_BAND) + 3, buttonWidth, m_units.Y(BUTTON_HEIGHT));
        buttons[i]->SetDlgCtrlID(ids[i]);
    }
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApplyCommand(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    const QRect page = PageRect();
    m_pCommonPage = new CBaseDialog("", false, true, WS_TABSTOP, this);
    m_pColorsPage = new CBaseDialog("", false, true, 0, this);
    m_pCommonPage->setGeometry(page);
    m_pColorsPage->setGeometry(page);

    // Common: the two radio groups.
    const QGroupBox* modeGroup =
        MakeRadioGroup("Symbol selection mode", m_pCommonPage, m_units.Y(5),
                       {{"Normal mode", &m_pNormal}, {"OR mode", &m_pOr}, {"XOR mode", &m_pXor}}, m_units);
    // The second box starts 5 units under the first one; bottom() is the last pixel row inside it,
    // hence the + 1.
    MakeRadioGroup("Area selection style", m_pCommonPage, modeGroup->geometry().bottom() + 1 + m_units.Y(5),
                   {{"Rectangle mode", &m_pRectangle},
                    {"Rows selection mode", &m_pRows},
                    {"Columns selection mode", &m_pColumns}},
                   m_units);

    // Colors: six captioned colour buttons in two columns.
    const char* captions[COLOR_BUTTONS] = {"Background color", "Unselected", "Applied",
                                           "User selection", "User selection of applied", "Symbol foreground"};
    // Buttons 0 to 2 fill the left column at x 0 and buttons 3 to 5 the right one, each row 55
    // units below the last; for example button 4 lands in the right column, second row.
    const int colorWidth = page.width() / 2 - 2;
    for (int i = 0; i < COLOR_BUTTONS; ++i) {
        m_pColorButtons[i] = new CBoundedColorButton(captions[i], m_pColorsPage, this);
        // The chooser opens through the host, where the application (and a test) can answer it.
        m_pColorButtons[i]->SetChooser([this](COLORREF initial, COLORREF* chosen) {
            return PanelChooseColor(m_pOwner ? m_pOwner->GetHost() : nullptr, initial, chosen);
        });
        m_pColorButtons[i]->setGeometry(i < 3 ? 0 : colorWidth + 5, (i % 3) * m_units.Y(55), colorWidth,
                                        m_units.Y(50));
    }
    auto* previewGroup = new QGroupBox("Preview", m_pColorsPage);
    const int previewTop = m_units.Y(165);
    // The preview group starts 165 units down and fills the rest of the page, but is never less
    // than 40 pixels high even on a short page.
    previewGroup->setGeometry(0, previewTop, page.width(), std::max(40, page.height() - previewTop));
    m_pPreviewFrame = new QFrame(previewGroup);
    m_pPreviewFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_pPreviewFrame->setGeometry(6, m_units.Y(20), previewGroup->width() - 12, previewGroup->height() - m_units.Y(26));
    m_pPreview = new CAminoAcidListCtrl(m_pPreviewFrame);
    m_pPreview->setGeometry(m_pPreviewFrame->contentsRect());
    // The preview is disabled, so the user cannot change the selections shown in the sample.
    m_pPreview->setEnabled(false);

    // The sample: the first residue selected in its own model and marked again, the rest plain.
    m_pSample = MakeSample();
    m_pPreview->SetMolecule(m_pSample.get());
    // One area is selected and applied, then a second one is selected and left unapplied, so the
    // preview holds both an applied selection and a current one.
    m_pPreview->SelectArea(15, 15, 30, 30, CBaseListElement::STATE_SELECTED);
    m_pPreview->Apply();
    m_pPreview->SelectArea(10, 0, 30, 10, CBaseListElement::STATE_SELECTED);

    // Common is shown first; later tab changes reach ShowPage through the currentChanged
    // connection.
    ShowPage(0);
    setWindowIcon(SeqIcon(128));
    m_pOK->setFocus();
}

CSVOptionsDialog::~CSVOptionsDialog() {
    // The preview's rows point into the sample: they go first.
    m_pPreview->RemoveAllRows();
}

// Taking the size hint as well keeps the tabs from being clipped when the font is larger than the
// units assume.
int CSVOptionsDialog::TabHeight() const { return std::max(m_units.Y(TAB_HEIGHT), m_pTabs->sizeHint().height()); }

QRect CSVOptionsDialog::PageRect() const {
    // Worked through with 1:1 units in a 300 by 350 window and 24-pixel tabs, the page is at (8,
    // 28), 284 wide and 350 - 30 - 28 - 8 = 284 high.
    return QRect(PAGE_INSET_SIDE, TabHeight() + 4, width() - 2 * PAGE_INSET_SIDE,
                 height() - m_units.Y(BUTTON_BAND) - TabHeight() - 4 - PAGE_INSET_BOTTOM);
}

QRadioButton* CSVOptionsDialog::GetModeRadio(int mode) const {
    // Any mode other than 1 to 3 gives null, and CheckOne then leaves every mode radio unchecked.
    return mode == 1 ? m_pNormal : mode == 2 ? m_pOr : mode == 3 ? m_pXor : nullptr;
}

QRadioButton* CSVOptionsDialog::GetStyleRadio(int style) const {
    // The numbering puts Columns at 5 and Rows at 6, while the page lists Rows before Columns.
    return style == 4 ? m_pRectangle : style == 5 ? m_pColumns : style == 6 ? m_pRows : nullptr;
}

void CSVOptionsDialog::HidePages() {
    m_pCommonPage->hide();
    m_pColorsPage->hide();
}

void CSVOptionsDialog::ShowPage(int index) {
    // Both pages are hidden first, so after a tab change only the chosen page is visible.
    HidePages();
    if (index == 0)
        m_pCommonPage->show();
    else if (index == 1)
        m_pColorsPage->show();
}

void CSVOptionsDialog::OnApplyCommand() { ApplyToOwner(); }

void CSVOptionsDialog::OnOK() {
    ApplyToOwner();
    CBaseDialog::OnOK();
}

namespace {
// Checks exactly one of the radios (none when the index matches none).
void CheckOne(QRadioButton* wanted, std::initializer_list<QRadioButton*> radios) {
    for (QRadioButton* radio : radios) {
        // Auto-exclusivity is turned off for the moment because an auto-exclusive radio cannot be
        // unchecked with setChecked(false).
        radio->setAutoExclusive(false);
        radio->setChecked(radio == wanted);
        radio->setAutoExclusive(true);
    }
}
} // namespace

void CSVOptionsDialog::LoadFromOwner() {
    if (!m_pOwner)
        return;
    // This runs on every show and every hide, so edits that were never applied are discarded and
    // the controls match the owner again next time.
    CheckOne(GetModeRadio(m_pOwner->GetSymbolSelectionMode()), {m_pNormal, m_pOr, m_pXor});
    CheckOne(GetStyleRadio(m_pOwner->GetAreaSelectionStyle()), {m_pRectangle, m_pRows, m_pColumns});
    const COLORREF colors[COLOR_BUTTONS] = {m_pOwner->GetBackgroundColor(), m_pOwner->GetUnselectedColor(),
                                            m_pOwner->GetAppliedColor(), m_pOwner->GetUserSelectionColor(),
                                            m_pOwner->GetUserSelectionOfAppliedColor(),
                                            m_pOwner->GetSymbolForegroundColor()};
    for (int i = 0; i < COLOR_BUTTONS; ++i) {
        m_pColorButtons[i]->SetColor(colors[i]);
        // Colour index i is the same in the buttons, in the preview's settings and in the target
        // that ApplyToOwner writes.
        m_pPreview->GetSettings()->SetColor(i, colors[i]);
    }
    m_pPreview->InvalidateCells();
}

void CSVOptionsDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    LoadFromOwner();
    m_pOK->setFocus();
    raise();
    activateWindow();
}

void CSVOptionsDialog::hideEvent(QHideEvent* event) {
    CBaseDialog::hideEvent(event);
    LoadFromOwner();
}

bool CSVOptionsDialog::OnUserMessage(int message, QWidget* from) {
    // Only a colour-chosen message from one of the six buttons is handled here: it updates the
    // preview alone, so the owner sees nothing before Apply. From any other sender it returns
    // false.
    if (message != WM_COLOR_CHOSEN)
        return CBaseDialog::OnUserMessage(message, from);
    for (int i = 0; i < COLOR_BUTTONS; ++i) {
        if (m_pColorButtons[i] == from) {
            m_pPreview->GetSettings()->SetColor(i, m_pColorButtons[i]->GetColor());
            m_pPreview->InvalidateCells();
            // The preview is repainted at once instead of waiting for the next paint event.
            m_pPreview->repaint();
            return true;
        }
    }
    return false;
}

void CSVOptionsDialog::ApplyToOwner() {
    if (!m_pTarget)
        return;
    // The radios are tested Normal, then XOR, then OR; when none is checked the mode becomes 0,
    // and likewise the style.
    const int mode = m_pNormal->isChecked() ? 1 : m_pXor->isChecked() ? 3 : m_pOr->isChecked() ? 2 : 0;
    const int style = m_pRectangle->isChecked() ? 4 : m_pColumns->isChecked() ? 5 : m_pRows->isChecked() ? 6 : 0;
    m_pTarget->SetSymbolSelectionMode(mode);
    m_pTarget->SetAreaSelectionStyle(style);
    bool colorsChanged = false;
    for (int i = 0; i < COLOR_BUTTONS; ++i) {
        // Each colour is compared before it is overwritten; once one differs, the short-circuit
        // skips the remaining comparisons.
        colorsChanged = colorsChanged || m_pTarget->GetColor(i) != m_pColorButtons[i]->GetColor();
        m_pTarget->SetColor(i, m_pColorButtons[i]->GetColor());
    }
    if (m_pOwner) {
        // The owner always repaints, but the host is told only when a colour changed; changing
        // just the mode or the style sends nothing through the host.
        m_pOwner->RefreshWindow();
        // The colours live in the host's settings file: it stores them at once.
        if (colorsChanged && m_pOwner->GetHost())
            m_pOwner->GetHost()->OnSeqPanelSettingsChanged(m_pOwner);
    }
}
