// The application's side of the 3D view's picks and pictures: the property table of the picked
// atom or residue, the spin and its delay, rotation-centre and selection modes, saving the scene as
// an image and printing it.
#include "shell/ProteinApp.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/controls/MessageSink.h"
#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "app/document/ProteinDoc.h"
#include "basekit/AskedReplacement.h"
#include "shell/MainFrame.h"
#include "shell/PicturePrint.h"
#include "dialogs/SetDelayDialog.h"
#include "dialogs/TableView.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/ProteinView.h"
#include "view/SceneImage.h"

using namespace ZentrioCommands;

namespace {

constexpr COLORREF LABEL_COLOUR = 0xFF0000;  // blue
// The most rows ShowPickedObjectInfo gives a table: a residue of a helix, sheet or turn.
constexpr int PICKED_TABLE_ROWS = 6;
constexpr COLORREF VALUE_COLOUR = 0;

// Builds one two-cell row, label first and value second, each cell 50 wide and coloured by its
// position. The cells and the row are created with new, passed to AddCell and AddRow, and not
// deleted here.
void AddRow(CTable* table, const std::string& label, const std::string& value) {
    auto* row = new CRow(table);
    for (const auto& [text, colour] : {std::pair{label, LABEL_COLOUR}, std::pair{value, VALUE_COLOUR}}) {
        auto* cell = new CCell(row);
        cell->SetWidth(50);
        cell->SetText(text.c_str());
        cell->SetTextColor(colour);
        row->AddCell(cell);
    }
    table->AddRow(row);
}

// Walks from the residue to its chain and then to the chain's molecule. A null residue, or a
// residue without a chain, gives nullptr, which AddStructureRow shows as the "Unknown" /
// "structure" row.
CMolecule* MoleculeOf(const CResidue* residue) {
    return residue && residue->m_chain ? residue->m_chain->m_molecule : nullptr;
}

void AddStructureRow(CTable* table, const CMolecule* molecule) {
    if (molecule && molecule->GetID())
        AddRow(table, "Structure ID", molecule->GetID());
    else
        AddRow(table, "Unknown", "structure");
}

// Puts the number straight after the name with no separator: for example, name "ALA" and number 42
// give "ALA42". A null name leaves only the number.
std::string ResidueText(const CResidue* residue) {
    return std::string(residue->m_name ? residue->m_name : "") + std::to_string(residue->m_number);
}

} // namespace

// Gives null when there is no main frame or when its upper pane is not a CProteinView, because
// qobject_cast returns null on a type mismatch.
CProteinView* CProteinApp::GetProteinView() const {
    return m_pMainFrame ? qobject_cast<CProteinView*>(m_pMainFrame->GetUpperPane()) : nullptr;
}

CTableView* CProteinApp::GetTableView() const {
    return m_pMainFrame ? qobject_cast<CTableView*>(m_pMainFrame->GetTableView()) : nullptr;
}

void CProteinApp::SetupTableView() {
    // m_BoldFont is made even when there is no table view: the frame's font made bold, or a
    // default QFont made bold without a frame. Every picked-object table is later set in this
    // font.
    m_BoldFont = m_pMainFrame ? m_pMainFrame->font() : QFont();
    m_BoldFont.setBold(true);
    CTableView* table = GetTableView();
    if (!table)
        return;
    table->SetBackgroundColor(0xFAFFF3);
    table->SetHorizontalMargin(10);
    table->SetVerticalMargin(10);
    // The pane opens tall enough for the longest table of a picked object, whatever the font.
    m_pMainFrame->GetSplit().SetFirstBottomHeight(table->HeightToShowRows(PICKED_TABLE_ROWS, m_BoldFont));
}

void CProteinApp::CreatePickingWindows() {
    // The pick listener is registered only when GetProteinView finds a view; the delay dialog is
    // created in either case.
    m_pSetDelayDialog = std::make_unique<CSetDelayDialog>(m_pMainFrame.get(), this);
    if (CProteinView* view = GetProteinView())
        view->SetPickListener(this);
}

void CProteinApp::ClearPickedObjectInfo() {
    // Forgetting m_pInfoNode means a later pick of the same node fills the table again, because
    // ShowPickedObjectInfo skips a node equal to it.
    m_pInfoNode = nullptr;
    if (CTableView* table = GetTableView()) {
        table->DeleteAllItems();
        table->Refresh();
    }
}

void CProteinApp::ShowPickedObjectInfo(CNode* picked) {
    // A repeated pick of the node already shown returns at once, leaving the table and the
    // sequence highlight as they are.
    if (!picked || picked == m_pInfoNode)
        return;
    // The node is remembered before the view and type checks. So re-picking a node that showed
    // nothing stays a no-op until ClearPickedObjectInfo runs.
    m_pInfoNode = picked;
    CTableView* view = GetTableView();
    if (!view)
        return;
    view->DeleteAllItems();
    auto* atom = dynamic_cast<CAtom*>(picked);
    auto* residue = dynamic_cast<CResidue*>(picked);
    // Any other kind of node leaves the table emptied and skips the highlight.
    if (!atom && !residue) {
        view->Refresh();
        return;
    }
    // The table stays owned here until it is released to AddTable, so an early exit before that
    // point deletes it.
    auto table = std::make_unique<CTable>(view);
    table->SetPercentWidth(50);
    table->SetAlignment(CItem::CENTER);
    table->SetBorderWidth(0);
    if (atom) {
        CResidue* owner = atom->m_residue;
        AddStructureRow(table.get(), MoleculeOf(owner));
        AddRow(table.get(), "Atom name", atom->m_name ? atom->m_name : "");
        // The element index is range-checked before the lookup, so an out-of-range value only
        // drops the Element row. An atom yields at most five rows.
        if (atom->m_element >= 0 && atom->m_element < CElementsManager::ELEMENT_COUNT) {
            const CElement* element = CElementsManager::GetElement(atom->m_element);
            if (element && element->m_name)
                AddRow(table.get(), "Element", element->m_name);
        }
        AddRow(table.get(), "Serial number", std::to_string(atom->m_serial));
        if (owner)
            AddRow(table.get(), "Residue", ResidueText(owner));
    } else {
        AddStructureRow(table.get(), MoleculeOf(residue));
        AddRow(table.get(), "Residue", ResidueText(residue));
        // The chain id is a single character. A residue without a chain gets an empty value cell.
        AddRow(table.get(), "Chain", residue->m_chain ? std::string(1, residue->m_chain->m_id) : std::string());
        const int type = residue->m_feature;
        // The bits are tested in the order helix, sheet, turn, so a value carrying several of them
        // shows the first. For example, HELIX and TURN bits together show "Helix".
        const char* ss = (type & CFeature::HELIX_FEATURE)   ? "Helix"
                         : (type & CFeature::SHEET_FEATURE) ? "Sheet"
                         : (type & CFeature::TURN_FEATURE)  ? "Turn"
                                                            : "Unknown";
        AddRow(table.get(), "SS type", ss);
        // Range and length are added only when the UNKNOWN bit is clear and a feature object
        // exists. That gives six rows, the count PICKED_TABLE_ROWS sizes the pane for.
        if (!(type & CFeature::UNKNOWN_FEATURE) && residue->m_featureObject) {
            const CFeature* feature = residue->m_featureObject;
            AddRow(table.get(), "Residue range",
                   std::to_string(feature->m_firstNumber) + " - " + std::to_string(feature->m_lastNumber));
            AddRow(table.get(), "Length", std::to_string(feature->m_length));
        }
    }
    table->SetFont(&m_BoldFont);
    view->AddTable(table.release());
    view->Refresh();
    // The sequence viewer is highlighted only after a table was built, so it runs for an atom or
    // residue only.
    HighlightPickedResidue(picked);
}

// ---- spin ----

void CProteinApp::OnViewSpin() {
    if (!m_pDocument)
        return;
    // Spin is toggled. A redraw is requested only when spin was just switched on.
    m_pDocument->SetSpin(!m_pDocument->IsSpinOn());
    // The next frame asks for the first step.
    if (m_pDocument->IsSpinOn())
        m_pDocument->UpdateAllViews();
}

void CProteinApp::OnSetSpinDelay() {
    if (m_pSetDelayDialog) {
        m_pSetDelayDialog->show();
        m_pSetDelayDialog->raise();
    }
}

void CProteinApp::SetSpinDelay(int milliseconds) {
    if (m_pDocument)
        m_pDocument->SetSpinDelay(milliseconds);
    // Settings are saved even when there is no document to take the delay.
    SaveSettings();
}

// ---- scene image ----

void CProteinApp::OnSaveSceneImage() {
    QWidget* parent = m_pMainFrame.get();
    // Starts at 1, and is then replaced by whatever filter index the chooser reports.
    int filter = 1;
    QString chosen;
    if (m_chooseImageFile) {
        chosen = m_chooseImageFile(parent, &filter);
    } else {
        QString selected;
        chosen = QFileDialog::getSaveFileName(parent, "Save As", QString(), SceneImage::FILTER, &selected);
        filter = SceneImage::GetFilterIndex(selected);
    }
    if (chosen.isEmpty())
        return;
    // The chooser asked about the name as typed. A name completed with the filter's extension is
    // another file, which it never saw: an existing one is asked about here before it is replaced.
    const QString path = SceneImage::ResolvePath(chosen, filter);
    SFileState answered;
    SAskedReplacement save;
    // When the resolved path is the name the chooser already showed, the file's current state is
    // recorded as the answer given. A name completed with an extension leaves answered unset.
    if (path == chosen) {
        answered = LookAtFile(EncodeNativePath(path).toStdString());
        save.answered = &answered;
    }
    // Both lambdas capture path by reference. This holds only because ReplaceAfterAsking runs them
    // before this function returns.
    save.ask = [parent, &path] {
        return ShowMessage(parent, QMessageBox::Question, "Save As", ReplaceExistingFileQuestion(path),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    save.write = [this, &path](const SFileState& expected, bool* changed) {
        return SaveSceneImage(path, &expected, changed);
    };
    ReplaceAfterAsking(EncodeNativePath(path).toStdString(), save);
}

bool CProteinApp::SaveSceneImage(const QString& path, const SFileState* expected, bool* changed) {
    CProteinView* view = GetProteinView();
    QString error = "there is no 3D view";
    // otherFile reports that the file at the path no longer matches expected. In that case no
    // warning is shown and only *changed tells the caller. Other failures show the view's error,
    // or "there is no 3D view".
    bool otherFile = false;
    if (view && view->SaveSceneImage(path, &error, expected, &otherFile))
        return true;
    if (changed)
        *changed = otherFile;
    if (otherFile)
        return false;
    ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                QString("Cannot save the image to %1:\n%2").arg(path, error));
    return false;
}

// ---- printing ----

bool CProteinApp::PrintScene(QPrinter* printer) {
    CProteinView* view = GetProteinView();
    // Without a view the image is null, and the preset problem text is shown.
    const QImage image = view ? view->GrabSceneImage() : QImage();
    QString problem = "The 3D view holds no picture.";
    if (!image.isNull() && PrintPicture(image, printer, &problem, m_pMainFrame.get()))
        return true;
    // Nothing to tell where the user chose not to replace the file.
    if (!problem.isEmpty())
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(), problem);
    return false;
}

void CProteinApp::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    // m_choosePrinter, when set, replaces the print dialog and decides on its own whether printing
    // goes ahead.
    const bool chosen = m_choosePrinter ? m_choosePrinter(&printer, m_pMainFrame.get())
                                        : QPrintDialog(&printer, m_pMainFrame.get()).exec() == QDialog::Accepted;
    if (chosen)
        PrintScene(&printer);
}

void CProteinApp::OnFilePrintDirect() {
    // Straight to the default printer; without one nothing can be printed.
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(), "No printer is available.");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintScene(&printer);
}

void CProteinApp::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    // m_runPrintPreview, when set, replaces the preview dialog entirely, including its paint
    // connection.
    if (m_runPrintPreview) {
        m_runPrintPreview(&printer, m_pMainFrame.get());
        return;
    }
    QPrintPreviewDialog preview(&printer, m_pMainFrame.get());
    // Each paintRequested grabs and prints the scene again through PrintScene, so every preview
    // repaint renders afresh.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) { PrintScene(p); });
    preview.exec();
}

// ---- commands ----

void CProteinApp::RegisterPickingCommands() {
    AddCommand(ID_VIEW_SPIN, [this] { OnViewSpin(); });
    AddCommand(ID_SET_SPIN_DELAY, [this] { OnSetSpinDelay(); });
    AddCommand(ID_VIEW_SAVE_BITMAP, [this] { OnSaveSceneImage(); });
    AddCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    AddCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    AddCommand(ID_ROTATION_CENTER_MODE, [this] {
        // The app's flag flips even without a document; the document is only told when one exists.
        m_bRotationCenterMode = !m_bRotationCenterMode;
        if (m_pDocument)
            m_pDocument->SetRotationCenterMode(m_bRotationCenterMode);
    });
    AddCommand(ID_SELECTION_MODE, [this] {
        // The value before toggling chooses the call: a mode that was on is cleared, and one that
        // was off is set.
        const bool wasOn = m_bSelectionMode;
        m_bSelectionMode = !m_bSelectionMode;
        wasOn ? ClearSelectionMode() : SetSelectionMode();
        // A spin paused by selection mode resumes with the next frame.
        if (m_pDocument)
            m_pDocument->UpdateAllViews();
    });
    // Operation codes 0, 1 and 2 stand for normal, OR and XOR selection as registered here.
    AddCommand(ID_SELECTION_NORMAL, [this] { SetSelectionOperation(0); });
    AddCommand(ID_SELECTION_OR, [this] { SetSelectionOperation(1); });
    AddCommand(ID_SELECTION_XOR, [this] { SetSelectionOperation(2); });
}
