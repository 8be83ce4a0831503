// The model options window on real entries, offscreen: ticks on every page, OK, Apply and Cancel with
// the atom counts of the molecule, the name buttons, residue ranges, the models of the scene, and
// fills that never count as the user's changes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/controls/NumericEdit.h"
#include "dialogs/FlatButton.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/ModelOptionsPages.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "recording_host.h"
#include "tests/app/program_fixtures.h"

namespace {

QListWidgetItem* Item(CModelOptionsPage* page, const QString& text) {
    QList<QListWidgetItem*> found = page->GetList()->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

bool Ticked(CModelOptionsPage* page, const QString& text) {
    QListWidgetItem* item = Item(page, text);
    EXPECT_NE(item, nullptr) << text.toStdString();
    return item && item->checkState() == Qt::Checked;
}

// A tick changed as the user's click changes it (the list reports the change).
void Tick(CModelOptionsPage* page, const QString& text, bool on) {
    QListWidgetItem* item = Item(page, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The first atom of that name in the molecule.
CAtom* FirstAtom(CMolecule* m, const char* name) {
    for (int c = 0; c < m->CountChains(); ++c)
        for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
            if (CAtom* a = m->GetChain(c)->GetResidue(r)->GetAtom(name))
                return a;
    return nullptr;
}

// Types a number into a numeric field and presses Enter there.
void TypeAndEnter(CNumericEdit* field, const char* text) {
    field->GetEdit()->selectAll();
    QTest::keyClicks(field->GetEdit(), text);
    QTest::keyClick(field->GetEdit(), Qt::Key_Return);
}

class ModelOptionsDialog : public ::testing::Test {
protected:
    void Open(CVector_CNode* molecules) {
        m_dialog = std::make_unique<CModelOptionsDialog>(nullptr, &m_host);
        m_dialog->SetMolecules(molecules);
        m_dialog->UpdatePages();
        m_dialog->show();
    }
    CRecordingHost m_host;
    std::unique_ptr<CModelOptionsDialog> m_dialog;
};

} // namespace

TEST_F(ModelOptionsDialog, PagesFilledFromTheMoleculeWithoutCountingAsChanges) {
    CModelOptionsDialog dialog(nullptr, &m_host);
    EXPECT_EQ(dialog.windowTitle(), "Model options");
    EXPECT_EQ(dialog.height(), 385);
    EXPECT_GE(dialog.width(), 270);
    EXPECT_LE(dialog.GetTabs()->tabBar()->sizeHint().width(), dialog.GetTabs()->width());  // every tab shows
    EXPECT_EQ(dialog.GetStatistics()->text(), "TEST statistic\nlabel");
    EXPECT_EQ(dialog.GetAtomsPage()->GetList()->count(), 2);  // placeholders until a molecule comes
    EXPECT_EQ(dialog.GetTabs()->tabText(4), "Elements");

    CLoadedMolecules loaded("1ubq.pdb");
    dialog.SetMolecules(&loaded.vector);
    dialog.UpdatePages();
    EXPECT_EQ(dialog.GetCombo()->currentText(), "1UBQ");
    EXPECT_EQ(dialog.GetStatistics()->text(),
              "Total: 2 chains, 134 residues, 660 atoms\nTotal selected atoms: 660\n"
              "Model total: 2 chains, 134 residues, 660 atoms\nModel selected atoms: 660\n\t");
    EXPECT_TRUE(Ticked(dialog.GetAtomsPage(), "CA"));
    EXPECT_TRUE(Ticked(dialog.GetElementsPage(), "S"));
    EXPECT_EQ(dialog.GetChainsPage()->GetList()->count(), 2);
    EXPECT_EQ(dialog.GetResiduesPage()->GetList()->item(0)->text(), "A: Residue range from 1 to 76");
    EXPECT_EQ(dialog.GetModelsPage()->GetList()->item(0)->text(), "1UBQ");
    // Filling ticked every item, yet nothing was removed and nothing waits for Apply.
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(loaded.At(0)->GetVisibleAtomsCount(), 660);
    EXPECT_TRUE(m_host.calls.empty());

    // The scene cleared: every page forgets the molecule.
    CVector_CNode empty;
    dialog.SetMolecules(&empty);
    for (int page = CModelOptionsDialog::ATOMS; page <= CModelOptionsDialog::ELEMENTS; ++page) {
        EXPECT_EQ(dialog.GetPage(page)->GetList()->count(), 0) << page;
        EXPECT_EQ(dialog.GetPage(page)->GetMolecule(), nullptr) << page;
    }
    EXPECT_EQ(dialog.GetCombo()->count(), 0);
    EXPECT_EQ(dialog.GetMolecule(), nullptr);
}

TEST_F(ModelOptionsDialog, CancelShowsTheAtomsAgainAndApplySettlesThem) {
    CLoadedMolecules loaded("1ubq.pdb");
    CMolecule* ubq = loaded.At(0);
    Open(&loaded.vector);
    CModelOptionsDialog_Atoms* atoms = m_dialog->GetAtomsPage();

    Tick(atoms, "CA", false);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 660 - 76);
    EXPECT_TRUE(m_dialog->GetApplyButton()->isEnabled());
    EXPECT_TRUE(m_dialog->GetStatistics()->text().contains("Model selected atoms: 584"));
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"UpdateScene"});
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 660);
    EXPECT_FALSE(FirstAtom(ubq, "CA")->IsHidden());
    EXPECT_TRUE(Ticked(atoms, "CA"));  // the tick follows the atoms back
    EXPECT_TRUE(m_dialog->GetStatistics()->text().contains("Model selected atoms: 660"));

    m_dialog->show();
    Tick(atoms, "CA", false);
    QTest::mouseClick(m_dialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->GetApplyButton()->isEnabled());
    EXPECT_TRUE(FirstAtom(ubq, "CA")->IsHidden());
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 584);
    // A later Cancel leaves what Apply settled.
    Tick(atoms, "CB", false);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 584);
    EXPECT_FALSE(Ticked(atoms, "CA"));
    EXPECT_TRUE(Ticked(atoms, "CB"));

    m_dialog->show();
    Tick(atoms, "CA", true);
    QTest::mouseClick(m_dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 660);
}

TEST_F(ModelOptionsDialog, NameButtonsChainsAndElements) {
    CLoadedMolecules loaded("1ubq.pdb");
    CMolecule* ubq = loaded.At(0);
    Open(&loaded.vector);
    CModelOptionsDialog_Atoms* atoms = m_dialog->GetAtomsPage();

    const struct {
        int id;
        int visible;  // 1ubq: 76 residues, 58 waters whose oxygen is named O
    } buttons[] = {{CModelOptionsDialog_Atoms::ID_BACKBONE, 76 * 4 + 58}, {CModelOptionsDialog_Atoms::ID_CA_C_N, 76 * 3},
                   {CModelOptionsDialog_Atoms::ID_CA_ONLY, 76},          {CModelOptionsDialog_Atoms::ID_ALL_NAMES, 660}};
    for (const auto& b : buttons) {
        QTest::mouseClick(atoms->GetButton(b.id), Qt::LeftButton);
        EXPECT_EQ(ubq->GetVisibleAtomsCount(), b.visible) << b.id;
    }
    QTest::mouseClick(atoms->GetButton(CModelOptionsDialog_Atoms::ID_BACKBONE), Qt::LeftButton);
    for (int i = 0; i < atoms->GetList()->count(); ++i) {
        QString name = atoms->GetList()->item(i)->text();
        bool backbone = name == "CA" || name == "C" || name == "N" || name == "O";
        EXPECT_EQ(atoms->GetList()->item(i)->checkState() == Qt::Checked, backbone) << name.toStdString();
    }
    EXPECT_FALSE(Ticked(atoms, "OXT"));
    // The hydrogen button on a molecule without hydrogens hides nothing, so it stays up.
    CFlatButton* hydrogen = atoms->GetButton(CModelOptionsDialog_Atoms::ID_HYDROGEN);
    QTest::mouseClick(hydrogen, Qt::LeftButton);
    EXPECT_EQ(hydrogen->GetState(), CFlatButton::STATE_FLAT);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 76 * 4 + 58);
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 660);

    // Chains: the waters form a chain of their own (hetero).
    m_dialog->show();
    CModelOptionsDialog_Chains* chains = m_dialog->GetChainsPage();
    ASSERT_EQ(chains->GetList()->count(), 2);
    chains->GetList()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 602);
    QTest::mouseClick(m_dialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(ubq->GetChain(1)->IsHidden());
    EXPECT_EQ(chains->GetList()->item(1)->checkState(), Qt::Unchecked);

    // Elements: sulphur goes with its atom names (SD of MET 1).
    CModelOptionsDialog_Elements* elements = m_dialog->GetElementsPage();
    Tick(elements, "S", false);
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 601);
    EXPECT_FALSE(Ticked(atoms, "SD"));
    Tick(atoms, "SD", true);
    EXPECT_TRUE(Ticked(elements, "S"));
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 602);
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(chains->GetList()->item(1)->checkState() == Qt::Checked);
}

TEST_F(ModelOptionsDialog, HydrogenButtonUnticksEveryHydrogenName) {
    CLoadedMolecules loaded("3al1.pdb");
    CMolecule* m = loaded.At(0);
    Open(&loaded.vector);
    CModelOptionsDialog_Atoms* atoms = m_dialog->GetAtomsPage();
    CFlatButton* hydrogen = atoms->GetButton(CModelOptionsDialog_Atoms::ID_HYDROGEN);
    int all = m->GetVisibleAtomsCount();

    QTest::mouseClick(hydrogen, Qt::LeftButton);
    EXPECT_EQ(hydrogen->GetState(), CFlatButton::STATE_PUSHED);
    for (const char* name : {"H", "HA", "2HB", "1HG"})
        EXPECT_FALSE(Ticked(atoms, name)) << name;
    EXPECT_TRUE(Ticked(atoms, "CA"));
    EXPECT_FALSE(Ticked(m_dialog->GetElementsPage(), "H"));
    EXPECT_LT(m->GetVisibleAtomsCount(), all);
    // Twice: the hydrogens come back and the button is normal again.
    QTest::mouseClick(hydrogen, Qt::LeftButton);
    EXPECT_EQ(hydrogen->GetState(), CFlatButton::STATE_FLAT);
    EXPECT_TRUE(Ticked(atoms, "HA"));
    EXPECT_EQ(m->GetVisibleAtomsCount(), all);

    // Hydrogens hidden from the Elements page push the button; pressing it shows them all.
    Tick(m_dialog->GetElementsPage(), "H", false);
    EXPECT_EQ(hydrogen->GetState(), CFlatButton::STATE_PUSHED);
    EXPECT_FALSE(Ticked(atoms, "HA"));
    QTest::mouseClick(hydrogen, Qt::LeftButton);
    EXPECT_EQ(m->GetVisibleAtomsCount(), all);
    EXPECT_TRUE(Ticked(m_dialog->GetElementsPage(), "H"));
}

TEST_F(ModelOptionsDialog, ResidueRangesInTheChainsNumbers) {
    // Chain B of 3al1 is numbered 201 to 212: the default range keeps all of it.
    CLoadedMolecules loaded("3al1.pdb");
    CMolecule* m = loaded.At(0);
    Open(&loaded.vector);
    m_dialog->GetTabs()->setCurrentIndex(CModelOptionsDialog::RESIDUES);
    CModelOptionsDialog_Residues* residues = m_dialog->GetResiduesPage();
    int row = -1;
    for (int c = 0; c < m->CountChains(); ++c)
        if (m->GetChain(c)->m_id == 'B' && !m->GetChain(c)->m_hetero)
            row = c;
    ASSERT_GE(row, 0);
    CChain* b = m->GetChain(row);
    EXPECT_EQ(residues->GetList()->item(row)->text(), "B: Residue range from 201 to 212");
    residues->GetList()->setCurrentRow(row);
    EXPECT_EQ(residues->GetFirstField()->GetIntValue(), 201);
    EXPECT_EQ(residues->GetLastField()->GetIntValue(), 212);
    int atoms = b->m_visibleAtoms;
    int all = m->GetVisibleAtomsCount();
    QTest::mouseClick(residues->GetMaxButton(), Qt::LeftButton);
    QTest::mouseClick(residues->GetMinButton(), Qt::LeftButton);
    EXPECT_EQ(b->m_visibleAtoms, atoms);
    EXPECT_EQ(m->GetVisibleAtomsCount(), all);

    TypeAndEnter(residues->GetFirstField(), "203");
    TypeAndEnter(residues->GetLastField(), "210");
    EXPECT_EQ(residues->GetList()->item(row)->text(), "B: Residue range from 203 to 210");
    EXPECT_EQ(residues->GetList()->currentRow(), row);
    EXPECT_LT(b->m_visibleAtoms, atoms);
    EXPECT_TRUE(m_dialog->GetApplyButton()->isEnabled());
    // Reversed: refused, the fields show the stored range again.
    TypeAndEnter(residues->GetFirstField(), "211");
    EXPECT_EQ(residues->GetFirstField()->GetIntValue(), 203);
    EXPECT_EQ(residues->GetList()->item(row)->text(), "B: Residue range from 203 to 210");
    // MAX cannot go past the chain's highest number.
    QTest::mouseClick(residues->GetMaxButton(), Qt::LeftButton);
    EXPECT_EQ(residues->GetLastField()->GetIntValue(), 212);

    // Cancel: residues and line back as they were.
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_EQ(b->m_visibleAtoms, atoms);
    EXPECT_EQ(residues->GetList()->item(row)->text(), "B: Residue range from 201 to 212");
}

// Without a molecule the Residues page has no chain to show, yet numbers typed into its fields go on
// Cancel as they do with one: shown again, the fields show what they showed before.
TEST_F(ModelOptionsDialog, NumbersTypedOnTheResiduesPageWithoutAMoleculeGoOnCancel) {
    CVector_CNode none;
    Open(&none);
    m_dialog->GetTabs()->setCurrentIndex(CModelOptionsDialog::RESIDUES);
    CModelOptionsDialog_Residues* residues = m_dialog->GetResiduesPage();
    CNumericEdit* const fields[] = {residues->GetFirstField(), residues->GetLastField()};
    const std::string shown[] = {fields[0]->GetEdit()->text().toStdString(), fields[1]->GetEdit()->text().toStdString()};
    for (CNumericEdit* field : fields) {
        field->GetEdit()->setFocus();
        field->GetEdit()->selectAll();
        QTest::keyClicks(field->GetEdit(), "7");
        ASSERT_EQ(field->GetEdit()->text().toStdString(), "7");
        ASSERT_NE(shown[field == fields[1]], "7");
    }
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    m_dialog->show();
    EXPECT_EQ(fields[0]->GetEdit()->text().toStdString(), shown[0]);
    EXPECT_EQ(fields[1]->GetEdit()->text().toStdString(), shown[1]);
}

TEST_F(ModelOptionsDialog, ModelsOfTheScene) {
    CLoadedMolecules loaded("1ubq.pdb");
    loaded.Add("133d.pdb");
    auto* unnamed = new CMolecule();
    loaded.owned.emplace_back(unnamed);
    loaded.vector.Add(unnamed);
    Open(&loaded.vector);
    QComboBox* combo = m_dialog->GetCombo();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "Molecule ID is inaccessible");
    CModelOptionsDialog_Models* models = m_dialog->GetModelsPage();
    EXPECT_EQ(models->GetList()->item(2)->text(), "Molecule ID is unaccessible");

    QString before = m_dialog->GetStatistics()->text();
    models->GetList()->item(1)->setCheckState(Qt::Unchecked);
    QString after = m_dialog->GetStatistics()->text();
    EXPECT_TRUE(after.startsWith("Total: 2 chains, 134 residues, 660 atoms")) << after.toStdString();
    EXPECT_EQ(after.section('\n', 2), before.section('\n', 2));  // the model lines stay
    EXPECT_TRUE(loaded.At(1)->IsHidden());

    // Choosing another molecule shows it on the pages.
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(m_dialog->GetSelectedMolecule(), 1);
    EXPECT_EQ(m_dialog->GetAtomsPage()->GetMolecule(), loaded.At(1));
    QTest::mouseClick(m_dialog->GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(loaded.At(1)->IsHidden());
    EXPECT_EQ(models->GetList()->item(1)->checkState(), Qt::Checked);
}
