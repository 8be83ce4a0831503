// The editor's options window: the Editor and Scores pages, the scheme lists and Apply.
#include "seqpanel/SVEditorOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

#include <algorithm>

#include "model/align/AlignmentStore.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "seqpanel/EditListElementProperties.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
// A scheme's display name; empty when it cannot give one.
template <class Scheme>
QString SchemeName(Scheme* scheme) {
    // The buffer starts zeroed, and a name is accepted only when GetSchemeName returns 1.
    std::vector<char> buffer(65535, '\0');
    if (!scheme || scheme->GetSchemeName(buffer.data(), static_cast<int>(buffer.size())) != 1)
        return QString();
    // The last byte is forced to zero, so even a name that fills the buffer ends inside it. The
    // text is read as Latin-1.
    buffer.back() = '\0';
    return QString::fromLatin1(buffer.data());
}
} // namespace

CSVEditorOptionsDialog::CSVEditorOptionsDialog(CBaseSeqDialog* owner, CListElementProperties* target)
    : CSVOptionsDialog(owner, target) {
    // These tabs follow the base window's tabs. ShowPage shows them for indices 2 and 3.
    m_pTabs->addTab("Editor");
    m_pTabs->addTab("Scores");
    const QRect page = PageRect();
    const int w = page.width();
    const int h = page.height();

    // Editor page, in the drawn-up pixels scaled by the font in use; labels, check boxes and
    // buttons at least as wide as their captions.
    const CDialogUnits& u = m_units;
    // Both pages are children of this window and cover the page rectangle. HidePages and ShowPage
    // switch between them.
    m_pEditorPage = new CBaseDialog("", false, true, 0, this);
    m_pEditorPage->setGeometry(page);
    m_pGapInsertion = new QCheckBox("Begin gap insertion mode", m_pEditorPage);
    m_pGapInsertion->setGeometry(5, u.Y(5), AtLeastCaption(m_pGapInsertion, u.X(200)), u.Y(15));
    auto* primaryLabel = new QLabel("Primary color scheme:", m_pEditorPage);
    const int labelWidth = AtLeastCaption(primaryLabel, u.X(110));
    primaryLabel->setGeometry(5, u.Y(28), labelWidth, u.Y(15));
    m_pPrimaryList = new QComboBox(m_pEditorPage);
    // The combo box takes the rest of the row to the right of the label.
    m_pPrimaryList->setGeometry(5 + labelWidth, u.Y(25), w - 5 - labelWidth, u.Y(22));
    m_pPrimaryList->setMaxVisibleItems(12);
    auto* group = new QGroupBox("Secondary color scheme", m_pEditorPage);
    const int groupTop = u.Y(51);
    group->setGeometry(0, groupTop, w, h - u.Y(8) - groupTop);
    // The controls start under the box's title and frame, whose height the style gives for the font.
    const int top = group->contentsRect().top();
    auto* schemeLabel = new QLabel("Scheme:", group);
    schemeLabel->setGeometry(8, top, AtLeastCaption(schemeLabel, u.X(100)), u.Y(15));
    // The group is split in half: the scheme combo and buttons go on the left, and the chosen list
    // goes on the right.
    const int half = group->width() / 2;
    m_pSecondaryList = new QComboBox(group);
    m_pSecondaryList->setGeometry(8, top + u.Y(18), half - 12, u.Y(22));
    m_pChosenList = new QListWidget(group);
    m_pChosenList->setGeometry(half, top, group->width() - half - 8, group->height() - u.Y(8) - top);
    m_pAdd = new seqpanel::CNotifyButton("Add scheme", this);
    m_pRemove = new seqpanel::CNotifyButton("Remove scheme", this);
    m_pAdd->SetDlgCtrlID(ID_ADD_SCHEME);
    m_pRemove->SetDlgCtrlID(ID_REMOVE_SCHEME);
    // The Add and Remove buttons are children of the window, not of the group. Their positions are
    // therefore converted with the page's top-left plus the group's offset.
    const QPoint groupOrigin = page.topLeft() + QPoint(0, groupTop);
    // Both buttons share one width that fits both captions. It is at most the smaller of 100 units
    // and half the group less 12, unless a caption needs more.
    const int schemeButtonWidth = AtLeastCaption(m_pRemove, AtLeastCaption(m_pAdd, std::min(u.X(100), half - 12)));
    const int schemeButtonHeight = u.Y(25);
    const int buttonsTop = groupOrigin.y() + top + u.Y(48);
    m_pAdd->setGeometry(groupOrigin.x() + 8, buttonsTop, schemeButtonWidth, schemeButtonHeight);
    m_pRemove->setGeometry(groupOrigin.x() + 8, buttonsTop + schemeButtonHeight + 8, schemeButtonWidth,
                           schemeButtonHeight);
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAddScheme(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveScheme(); });

    // Scores page.
    m_pScoresPage = new CBaseDialog("", false, true, 0, this);
    m_pScoresPage->setGeometry(page);
    m_pPanelAtBottom = new QCheckBox("Show scores panel at bottom", m_pScoresPage);
    m_pPanelAtBottom->setGeometry(5, u.Y(5), AtLeastCaption(m_pPanelAtBottom, u.X(200)), u.Y(15));
    auto* scores = new QGroupBox("Visible scores:", m_pScoresPage);
    // buttonBand is kept free at the bottom of the scores box for Select all and Deselect all. The
    // list stops just above it.
    const int scoresTop = u.Y(28), buttonBand = u.Y(40);
    scores->setGeometry(0, scoresTop, w, h - scoresTop);
    m_pScoresList = new QListWidget(scores);
    m_pScoresList->setSelectionMode(QAbstractItemView::MultiSelection);
    const int listTop = scores->contentsRect().top();
    m_pScoresList->setGeometry(8, listTop, scores->width() - 16, scores->height() - buttonBand + 5 - listTop);
    m_pSelectAll = new seqpanel::CNotifyButton("Select all", this);
    m_pDeselectAll = new seqpanel::CNotifyButton("Deselect all", this);
    m_pSelectAll->SetDlgCtrlID(ID_SELECT_ALL_SCORES);
    m_pDeselectAll->SetDlgCtrlID(ID_DESELECT_ALL_SCORES);
    // These buttons are also children of the window, so their y is counted from the page top
    // rather than the box.
    const int buttonsY = page.top() + scoresTop + scores->height() - buttonBand + 8;
    const int scoresButtonWidth = AtLeastCaption(m_pDeselectAll, AtLeastCaption(m_pSelectAll, u.X(75)));
    m_pSelectAll->setGeometry(page.left() + 8, buttonsY, scoresButtonWidth, u.Y(24));
    // Deselect all is right-aligned against the page's right edge less 8 pixels.
    m_pDeselectAll->setGeometry(page.left() + w - 8 - scoresButtonWidth, buttonsY, scoresButtonWidth, u.Y(24));
    connect(m_pSelectAll, &QPushButton::clicked, this, [this] { SetAllScores(true); });
    connect(m_pDeselectAll, &QPushButton::clicked, this, [this] { SetAllScores(false); });

    // Every scheme of the two registries, in their order.
    if (CAbstractPrimaryColorScheme::m_vColorSchemes) {
        // The primary registry is walked only when its vector exists, while the secondary one is
        // walked unconditionally. Both keep registry order, and list items store indices into
        // these vectors.
        CAbstractPrimaryColorScheme::SetFirstColorScheme();
        while (CAbstractPrimaryColorScheme* scheme = CAbstractPrimaryColorScheme::GetNextColorScheme())
            m_primary.push_back(scheme);
    }
    CAbstractSecondaryColorScheme::SetFirstColorScheme();
    while (CAbstractSecondaryColorScheme* scheme = CAbstractSecondaryColorScheme::GetNextColorScheme())
        m_secondary.push_back(scheme);
    // Every page is hidden, then only the current tab's page is shown.
    HidePages();
    ShowPage(m_pTabs->currentIndex());
}

CSVEditorOptionsDialog::~CSVEditorOptionsDialog() = default;

void CSVEditorOptionsDialog::AddScoreName(const char* name) {
    // Null names are ignored. A name's position in m_scoreNames is its bit in m_nVisibleScores.
    if (name)
        m_scoreNames.emplace_back(name);
}

void CSVEditorOptionsDialog::HidePages() {
    CSVOptionsDialog::HidePages();
    // The base constructor shows its first page before this window's pages exist.
    if (!m_pEditorPage)
        return;
    m_pEditorPage->hide();
    m_pScoresPage->hide();
    for (QWidget* button : {static_cast<QWidget*>(m_pAdd), static_cast<QWidget*>(m_pRemove),
                            static_cast<QWidget*>(m_pSelectAll), static_cast<QWidget*>(m_pDeselectAll)})
        button->hide();
}

void CSVEditorOptionsDialog::ShowPage(int index) {
    CSVOptionsDialog::ShowPage(index);
    if (index == 2) {
        m_pEditorPage->show();
        m_pAdd->show();
        m_pRemove->show();
        // The buttons are raised so the page, which shares this window as parent and covers the
        // same area, cannot hide them.
        m_pAdd->raise();
        m_pRemove->raise();
    } else if (index == 3) {
        m_pScoresPage->show();
        m_pSelectAll->show();
        m_pDeselectAll->show();
        m_pSelectAll->raise();
        m_pDeselectAll->raise();
    }
}

void CSVEditorOptionsDialog::FillSchemeLists() {
    m_pPrimaryList->clear();
    m_pSecondaryList->clear();
    // The "-" entry at index 0 means no primary scheme. It stays current unless the store's scheme
    // is found.
    m_pPrimaryList->addItem("-");
    int current = 0;
    for (size_t i = 0; i < m_primary.size(); ++i) {
        const QString name = SchemeName(m_primary[i]);
        if (name.isEmpty())
            continue;
        // Schemes without a name are skipped. The item data keeps the registry index, so list
        // positions and m_primary indices can differ.
        m_pPrimaryList->addItem(name, QVariant::fromValue(static_cast<int>(i)));
        if (m_pWorkingStore && m_pWorkingStore->GetPrimaryColorScheme() == m_primary[i])
            current = m_pPrimaryList->count() - 1;
    }
    m_pPrimaryList->setCurrentIndex(current);
    for (size_t i = 0; i < m_secondary.size(); ++i) {
        const QString name = SchemeName(m_secondary[i]);
        if (!name.isEmpty())
            m_pSecondaryList->addItem(name, QVariant::fromValue(static_cast<int>(i)));
    }
}

void CSVEditorOptionsDialog::FillScoresList() {
    m_pScoresList->clear();
    for (size_t k = 0; k < m_scoreNames.size(); ++k) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_scoreNames[k]), m_pScoresList);
        // Score k uses bit k & 31, so score 32 shares bit 0 with score 0.
        item->setSelected((m_nVisibleScores >> (k & 31)) & 1);
    }
    m_pPanelAtBottom->setChecked(m_bScoresAtBottom);
}

void CSVEditorOptionsDialog::showEvent(QShowEvent* event) {
    // The lists are refilled each time the window appears, so they follow the store's and
    // settings' current values. The chosen-schemes list is not refilled here.
    FillSchemeLists();
    if (auto* settings = dynamic_cast<CEditListElementProperties*>(m_pTarget))
        m_pGapInsertion->setChecked(settings->GetBeginGapInsertion());
    FillScoresList();
    CSVOptionsDialog::showEvent(event);
}

void CSVEditorOptionsDialog::hideEvent(QHideEvent* event) {
    // The scores show the last applied choice when the window comes back.
    FillScoresList();
    CSVOptionsDialog::hideEvent(event);
}

void CSVEditorOptionsDialog::OnAddScheme() {
    // The item data is the index into m_secondary. A missing or out-of-range index does nothing.
    const QVariant data = m_pSecondaryList->currentData();
    if (!data.isValid())
        return;
    const int s = data.toInt();
    if (s < 0 || s >= static_cast<int>(m_secondary.size()))
        return;
    CAbstractSecondaryColorScheme* scheme = m_secondary[static_cast<size_t>(s)];
    // A scheme already chosen is not added twice. m_chosen and the chosen list's rows stay
    // parallel.
    if (std::find(m_chosen.begin(), m_chosen.end(), scheme) != m_chosen.end())
        return;
    m_chosen.push_back(scheme);
    m_pChosenList->addItem(m_pSecondaryList->currentText());
}

void CSVEditorOptionsDialog::OnRemoveScheme() {
    const int s = m_pChosenList->currentRow();
    if (s < 0 || s >= static_cast<int>(m_chosen.size()))
        return;
    // The same row index removes from both lists. The taken item is deleted because takeItem hands
    // it over to the caller.
    m_chosen.erase(m_chosen.begin() + s);
    delete m_pChosenList->takeItem(s);
}

void CSVEditorOptionsDialog::SetAllScores(bool selected) {
    for (int k = 0; k < m_pScoresList->count(); ++k)
        m_pScoresList->item(k)->setSelected(selected);
}

void CSVEditorOptionsDialog::ApplyToOwner() {
    if (m_pWorkingStore) {
        const QVariant data = m_pPrimaryList->currentData();
        const int a = data.isValid() ? data.toInt() : -1;
        // Index 0, the "-" entry, or bad item data clears the primary scheme. A chosen scheme is
        // given the store before it becomes the store's scheme.
        if (m_pPrimaryList->currentIndex() > 0 && a >= 0 && a < static_cast<int>(m_primary.size())) {
            CAbstractPrimaryColorScheme* scheme = m_primary[static_cast<size_t>(a)];
            scheme->SetAlignmentStore(m_pWorkingStore);
            m_pWorkingStore->SetPrimaryColorScheme(scheme);
        } else {
            m_pWorkingStore->SetPrimaryColorScheme(nullptr);
        }
        // The store's secondary schemes are replaced wholesale by m_chosen, in the order they were
        // added.
        m_pWorkingStore->RemoveAllSecondaryColorSchemes();
        for (CAbstractSecondaryColorScheme* scheme : m_chosen)
            m_pWorkingStore->AddSecondaryColorScheme(scheme);
    }
    if (auto* settings = dynamic_cast<CEditListElementProperties*>(m_pTarget))
        settings->SetBeginGapInsertion(m_pGapInsertion->isChecked());
    int mask = 0;
    for (int k = 0; k < m_pScoresList->count(); ++k)
        if (m_pScoresList->item(k)->isSelected())
            mask |= 1 << (k & 31);
    m_nVisibleScores = mask;
    m_bScoresAtBottom = m_pPanelAtBottom->isChecked();
    // The base window's own settings are applied last.
    CSVOptionsDialog::ApplyToOwner();
}

void CSVEditorOptionsDialog::OnOK() {
    // This window's choices are applied before the base OK handling runs.
    ApplyToOwner();
    CSVOptionsDialog::OnOK();
}
