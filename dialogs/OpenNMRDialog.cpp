// The Open NMR dialog: controls built at each run, the mode radios, Browse, OK and Cancel.
#include "dialogs/OpenNMRDialog.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include "app/controls/DialogUnits.h"
#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyEdit.h"
#include "app/controls/NumericEdit.h"

namespace {
// The gap between the window's edges and the frame.
const int MARGIN = 5;
}

COpenNMRDialog::COpenNMRDialog(QWidget* parent) : CBaseDialog("Open NMR", true, false, WS_SYSMENU, parent) {
    // This hook returns the chosen path; QFileDialog returns an empty string when the user
    // cancels.
    m_chooseFile = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, "Open", QString(),
                                            "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)");
    };
}

COpenNMRDialog::~COpenNMRDialog() = default;

void COpenNMRDialog::DestroyControls() {
    // Deleting the frame deletes the children Qt parented to it, so their pointers are only nulled
    // here. OK and Cancel belong to the dialog itself and are deleted one by one.
    delete m_pFrame;  // the radios, field, label, edit and Browse live in the frame
    delete m_pOK;
    delete m_pCancel;
    m_pFrame = nullptr;
    m_pStructure = m_pLoadAll = m_pBrowse = nullptr;
    m_pNumber = nullptr;
    m_pFileLabel = nullptr;
    m_pPath = nullptr;
    m_pOK = m_pCancel = nullptr;
}

bool COpenNMRDialog::OnInitDialog() {
    // Each run rebuilds every control from scratch, so any old ones go first.
    DestroyControls();
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameShape(QFrame::Panel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    auto makeRadio = [this](const char* text, int id) {
        auto* button = new CNotifyButton(text, m_pFrame);
        button->SetLook(CNotifyButton::RADIO_BUTTON);
        button->SetDlgCtrlID(id);
        button->SetOwner(this);
        return button;
    };
    m_pStructure = makeRadio("Load structure number", STRUCTURE_NUMBER_ID);
    m_pNumber = new CNumericEdit(nullptr, m_pFrame, false, WS_TABSTOP);
    // The structure number cannot go below 1.
    m_pNumber->SetMinValue(1);
    m_pLoadAll = makeRadio("Load ALL", LOAD_ALL_ID);
    m_pFileLabel = new QLabel("File:", m_pFrame);
    m_pPath = new CNotifyEdit(m_pFrame);
    m_pBrowse = new CNotifyButton("Browse...", m_pFrame);
    m_pBrowse->SetDlgCtrlID(BROWSE_ID);
    m_pBrowse->SetOwner(this);
    m_pOK = new QPushButton("Ok", this);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton("Cancel", this);
    m_pCancel->setAutoDefault(false);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Every run starts from the answers of the last OK.
    m_bLoadAll = m_bAcceptedLoadAll;
    m_nStructureNumber = m_nAcceptedNumber;
    m_strPath = m_strAcceptedPath;
    // ShowAnswers writes the restored values into the new controls.
    ShowAnswers();
    // 230 x 150 drawn-up pixels in the font in use, wider where the first row's caption needs it.
    const CDialogUnits units(this);
    // The first row needs a margin on each side, 5 pixels of padding, the radio (at least 130
    // units or its caption), then 5 + 50 + 5 units for the gap, the number field and the right
    // padding.
    const int firstRow = 2 * MARGIN + 5 + AtLeastCaption(m_pStructure, units.X(130)) + units.X(5 + 50 + 5);
    resize(std::max(units.X(230), firstRow), units.Y(150));
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    Layout();
    // Qt leaves a widget hidden if it is created under a parent that is already visible. Showing
    // each control of the dialog and the frame makes them appear either way.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->parentWidget() == this || w->parentWidget() == m_pFrame)
            w->show();
    return true;
}

void COpenNMRDialog::ShowAnswers() {
    // This pushes the stored answers into the controls; SetLoadAll also sets the radios to match.
    m_pNumber->SetIntValue(m_nStructureNumber);
    m_pPath->setText(m_strPath);
    SetLoadAll(m_bLoadAll);
}

void COpenNMRDialog::SetLoadAll(bool all) {
    // The flag is stored even before any controls exist.
    m_bLoadAll = all;
    if (!m_pLoadAll)
        return;
    // The two radios are kept opposite by hand, and the number can be edited only while "Load
    // structure number" is chosen.
    m_pLoadAll->setChecked(all);
    m_pStructure->setChecked(!all);
    m_pNumber->setEnabled(!all);
}

void COpenNMRDialog::Layout() {
    if (!m_pFrame)
        return;
    // The drawn-up pixels scaled by the font in use; captions get at least the width they need.
    const CDialogUnits units(this);
    const int w = width(), h = height();
    const int band = units.Y(30), rowHeight = units.Y(20), buttonHeight = units.Y(24);
    // The frame leaves a band at the bottom for OK and Cancel.
    m_pFrame->setGeometry(MARGIN, MARGIN, w - 2 * MARGIN, h - MARGIN - band);
    const int fw = m_pFrame->width();
    const int radioWidth = AtLeastCaption(m_pStructure, units.X(130));
    m_pStructure->setGeometry(5, units.Y(5), radioWidth, rowHeight);
    const int numberLeft = 5 + radioWidth + units.X(5);
    // The rows sit at 5, 30 and 57 units down. The max calls keep the number field at least 20
    // pixels wide, and the path field at least 10, in a narrow window.
    m_pNumber->MoveAndLayout(QRect(numberLeft, units.Y(5), std::max(20, fw - 5 - numberLeft), rowHeight));
    m_pLoadAll->setGeometry(5, units.Y(30), fw - 10, rowHeight);
    const int labelWidth = AtLeastCaption(m_pFileLabel, units.X(30));
    m_pFileLabel->setGeometry(5, units.Y(57), labelWidth, rowHeight);
    const int browseWidth = AtLeastCaption(m_pBrowse, units.X(60));
    const int pathLeft = 5 + labelWidth + units.X(5);
    m_pPath->setGeometry(pathLeft, units.Y(57), std::max(10, fw - 5 - browseWidth - units.X(10) - pathLeft), rowHeight);
    // Browse is taller than a row and starts 2 units higher, so it stands roughly centred on the
    // path row.
    m_pBrowse->setGeometry(fw - 5 - browseWidth, units.Y(55), browseWidth, buttonHeight);
    const int buttonWidth = units.X(75);
    // The buttons are centred vertically in the band: with a band of 45 and a button height of 36
    // they start 4 pixels below the frame.
    const int buttonTop = MARGIN + m_pFrame->height() + (band - buttonHeight) / 2;
    m_pOK->setGeometry(w / 2 - 2 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    m_pCancel->setGeometry(w / 2 + 2, buttonTop, buttonWidth, buttonHeight);
}

void COpenNMRDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

bool COpenNMRDialog::OnNotify(QWidget*, int id, int code) {
    // Only clicks are handled. The radios switch the mode, and Browse replaces the path unless the
    // chooser came back empty.
    if (code != NOTIFY_CODE_CLICK)
        return false;
    switch (id) {
    case STRUCTURE_NUMBER_ID: SetLoadAll(false); return true;
    case LOAD_ALL_ID: SetLoadAll(true); return true;
    case BROWSE_ID: {
        QString path = m_chooseFile ? m_chooseFile(this) : QString();
        if (!path.isEmpty()) {
            m_strPath = path;
            m_pPath->setText(path);
        }
        return true;
    }
    default:
        return false;
    }
}

// While the controls exist their contents are read; otherwise the stored values are returned.
int COpenNMRDialog::GetStructureNumber() const { return m_pNumber ? m_pNumber->GetIntValue() : m_nStructureNumber; }

QString COpenNMRDialog::GetFileName() const { return m_pPath ? m_pPath->text() : m_strPath; }

void COpenNMRDialog::OnOK() {
    // The typed number and path are read before the controls go, then all three answers become the
    // accepted ones that the next run starts from.
    m_nStructureNumber = GetStructureNumber();
    m_strPath = GetFileName();
    m_bAcceptedLoadAll = m_bLoadAll;
    m_nAcceptedNumber = m_nStructureNumber;
    m_strAcceptedPath = m_strPath;
    CBaseDialog::OnOK();
}

void COpenNMRDialog::OnCancel() {
    // Cancel returns to the last accepted answers. The controls are refreshed only while they
    // exist.
    m_bLoadAll = m_bAcceptedLoadAll;
    m_nStructureNumber = m_nAcceptedNumber;
    m_strPath = m_strAcceptedPath;
    if (m_pNumber)
        ShowAnswers();
    CBaseDialog::OnCancel();
}
