// The application's molecular surfaces and display options: the surface and potential run under the
// wait dialog, display properties applied from the display options dialog (geometry, surface
// parameters, custom colours) for the scene or one molecule, reading display groups back into the
// dialog, and View > Display.
#include "shell/ProteinApp.h"

#include <cmath>
#include <unistd.h>

#include "app/controls/MessageSink.h"
#include "app/document/ProteinDoc.h"
#include "app/surface/MissingPotentials.h"
#include "app/surface/VZKCommand.h"
#include "app/tasks/WaitDialog.h"
#include "shell/MainFrame.h"
#include "shell/StartupPaths.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "model/Node.h"
#include "model/RenderingContext.h"
#include "model/colour/ColorManager.h"

using namespace ZentrioCommands;

namespace {

// A document size in tenths, as the dialog's integer fields hold it. The small addition keeps a value
// such as 0.7, which a float holds as 0.69999999, at 7 tenths.
int Tenths(float value) { return static_cast<int>(value * 10.0f + 1e-4f); }

} // namespace

void CProteinApp::RegisterSurfaceCommands() { AddCommand(ID_VIEW_DISPLAY, [this] { OnViewDisplay(); }); }

void CProteinApp::CreateDisplayOptionsDialog() {
    if (m_pDisplayOptionsDialog)
        return;
    m_pDisplayOptionsDialog = std::make_unique<CDisplayOptionsDialog>(nullptr);
    m_pDisplayOptionsDialog->SetListeners(this, this);
    m_pDisplayOptionsDialog->SetMainWindow(m_pMainFrame.get());
    m_pDisplayOptionsDialog->SetRenderingContext(m_pRenderingContext.get());
    m_pDisplayOptionsDialog->Create();
}

void CProteinApp::OnViewDisplay() {
    CreateDisplayOptionsDialog();
    m_pDisplayOptionsDialog->show();
    m_pDisplayOptionsDialog->raise();
    m_pDisplayOptionsDialog->activateWindow();
}

bool CProteinApp::ComputeSurfacePotentials() {
    // One task at a time: a second run would change the tables the running one builds.
    if (!m_pDocument || !m_pWaitDialog || CWaitDialog::IsTaskRunning())
        return false;
    CProteinDoc* doc = m_pDocument.get();
    m_SurfaceSet.SetMolecules(doc->GetMolecules());
    m_SurfaceSet.SetSolventRadius(doc->m_fSolventRadius);
    m_SurfaceSet.SetSmoothFactor(doc->m_fSmoothFactor);
    m_SurfaceSet.SetVoxelCount(doc->m_nVoxelCount);
    m_SurfaceSet.SetAlpha(doc->m_fSurfaceAlpha);
    m_CreateSurface.SetSurfaceSet(&m_SurfaceSet);

    // The potential program lies beside the program, read-only; every file of its runs goes to the
    // per-user work directory.
    const std::string home = m_pszExeDir + "QV03";
    const std::string program = home + "/vZKex";
    const std::string workDir = m_pszTmpDir;
    bool noDirectory = workDir.empty() || !MakePrivateFolder(workDir);
    bool noProgram = !noDirectory && (m_pszExeDir.empty() || access(program.c_str(), X_OK) != 0);
    auto command = std::make_unique<CVZKCommand>();
    command->SetProgram(program.c_str());
    command->SetHomeDirectory(home.c_str());
    command->SetWorkDirectory(workDir.c_str());
    m_CreateSurface.SetCommand(noDirectory || noProgram ? nullptr : command.get());

    // The view draws nothing of the tables while they change.
    doc->SetSurfaces(nullptr);
    bool ran = true;
    if (m_CreateSurface.HasWork()) {
        m_pWaitDialog->SetProcess(&m_CreateSurface);
        Broadcast("SurfaceTask");
        ran = m_pWaitDialog->DoModal() != CWaitDialog::RUN_REFUSED;
    } else {
        // Nothing to build: only entries of hidden molecules to drop, done here at once.
        m_CreateSurface.SetProcessListener(nullptr);
        m_CreateSurface.ResetStop();
        m_CreateSurface.Process();
    }
    m_CreateSurface.SetCommand(nullptr);
    // A surface left without the potentials its colouring needs (refused, failed or cancelled before
    // them) is drawn in its custom colour, and the display options show that colouring.
    const bool fellBack = MissingPotentials::UseCustomColour(m_SurfaceSet) > 0;
    doc->SetSurfaces(&m_SurfaceSet);
    doc->ColorSurfaces();
    if (fellBack)
        ReadBackDisplayProperties();
    if (!ran)
        return false;

    QWidget* parent = m_pMainFrame.get();
    if (m_CreateSurface.GetProcessStatus() == CProcessControl::STATUS_FAILED) {
        ShowMessage(parent, QMessageBox::Warning, GetAppTitle(),
                    QString::fromLocal8Bit(m_CreateSurface.GetErrorMessage()));
    } else if (m_CreateSurface.IsBuilt() && noProgram) {
        ShowMessage(parent, QMessageBox::Warning, GetAppTitle(),
                    QString::fromStdString("Cannot potentials computing: \ncannot locate " + program + " program"));
    } else if (m_CreateSurface.IsBuilt() && noDirectory) {
        ShowMessage(parent, QMessageBox::Warning, GetAppTitle(),
                    QString::fromStdString("Cannot potentials computing: \ncannot create " + workDir + " directory    "));
    }
    return true;
}

bool CProteinApp::RecomputeSurfaces() {
    if (CWaitDialog::IsTaskRunning())
        return false;
    m_CreateSurface.SetRebuild(true);
    return ComputeSurfacePotentials();
}

void CProteinApp::SetSurfaceLoadMode(bool add) {
    m_CreateSurface.SetRebuild(!add);
    m_CreateSurface.SetResize(add);
}

void CProteinApp::OnDisplayPropertiesChanged() { ApplyDisplayProperties(nullptr); }

void CProteinApp::OnMoleculeDisplayPropertiesChanged(CNode* molecule) {
    if (molecule)
        ApplyDisplayProperties(molecule);
}

void CProteinApp::ApplyDisplayProperties(CNode* node) {
    Broadcast("OnDisplayPropertiesChanged");
    if (!m_pDocument)
        return;
    CProteinDoc* doc = m_pDocument.get();
    CRenderingContext* context = m_pRenderingContext.get();
    if (node)
        doc->ApplyRenderingContextToNode(context, node);
    else
        doc->ApplyRenderingContext(context);

    CDisplayOptionsDialog* d = m_pDisplayOptionsDialog.get();
    int colorsChanged = 0;
    if (d && d->IsCreated()) {
        doc->m_fStickSize = d->GetStickSize() / 10.0f;
        doc->m_fBallSize = d->GetBallSize() / 10.0f;
        doc->m_fStarSize = d->GetStarSize() / 10.0f;
        doc->m_fTraceRadius = d->GetTraceRadius() / 10.0f;
        doc->m_fWormRadius = d->GetWormRadius() / 10.0f;
        doc->m_fCPKScale = d->GetCPKScale();
        doc->m_fRibbonWidth = d->GetRibbonWidth();
        doc->m_fStrandWidth = d->GetStrandWidth();
        doc->m_fHelixRadius = d->GetHelixRadius();

        // Other surface parameters make every shown surface anew; the same ones only add missing ones.
        const bool same = d->GetVoxelCount() == doc->m_nVoxelCount && d->GetSolventRadius() == doc->m_fSolventRadius &&
                          d->GetSmoothFactor() == doc->m_fSmoothFactor;
        doc->m_nVoxelCount = d->GetVoxelCount();
        doc->m_fSolventRadius = d->GetSolventRadius();
        doc->m_fSmoothFactor = d->GetSmoothFactor();
        same ? ComputeSurfacePotentials() : RecomputeSurfaces();

        int* groups = m_pColorManager->GetGroups();
        for (int i = 0; i < CColorManager::CUSTOM_GROUPS; ++i) {
            const COLORREF c = d->GetGroupColor(groups[i]);
            float rgb[3] = {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f};
            float previous[3] = {0.0f, 0.0f, 0.0f};
            m_pColorManager->GetCustomColor(groups[i], previous);
            if (previous[0] != rgb[0] || previous[1] != rgb[1] || previous[2] != rgb[2])
                ++colorsChanged;
            m_pColorManager->SetCustomColor(groups[i], rgb);
        }
    } else {
        ComputeSurfacePotentials();
    }

    if (context->GetChangedGroupMask() != 0) {
        if (node)
            doc->ApplyRenderingContextToNodeAndUpdate(context, node);
        else
            doc->ApplyRenderingContextAndUpdate(context);
    } else if ((d && d->IsModified()) || colorsChanged > 0) {
        doc->UpdateScene();
    }
    SaveSettings();
}

void CProteinApp::ExtractSceneDisplayProperties() {
    if (!m_pDocument)
        return;
    m_pDocument->ExtractSceneContext(m_pRenderingContext.get());
    m_pRenderingContext->ApplyChanges();
    if (m_pDisplayOptionsDialog)
        m_pDisplayOptionsDialog->UpdateControls();
}

void CProteinApp::ReadBackDisplayProperties() {
    CNode* molecule = m_pDisplayOptionsDialog ? m_pDisplayOptionsDialog->GetChosenMolecule() : nullptr;
    if (molecule)
        ExtractMoleculeDisplayProperties(molecule);
    else
        ExtractSceneDisplayProperties();
}

void CProteinApp::ExtractMoleculeDisplayProperties(CNode* molecule) {
    if (!m_pDocument || !molecule)
        return;
    m_pDocument->ExtractNodeContext(m_pRenderingContext.get(), molecule);
    m_pRenderingContext->ApplyChanges();
    if (m_pDisplayOptionsDialog)
        m_pDisplayOptionsDialog->UpdateControls();
}

void CProteinApp::UpdateDisplayOptionsDialog() {
    if (!m_pDocument)
        return;
    CProteinDoc* doc = m_pDocument.get();
    doc->ExtractSceneContext(m_pRenderingContext.get());
    m_pRenderingContext->ApplyChanges();
    CDisplayOptionsDialog* d = m_pDisplayOptionsDialog.get();
    if (!d)
        return;
    d->SetStickSize(Tenths(doc->m_fStickSize));
    d->SetBallSize(Tenths(doc->m_fBallSize));
    d->SetStarSize(Tenths(doc->m_fStarSize));
    d->SetTraceRadius(Tenths(doc->m_fTraceRadius));
    d->SetWormRadius(Tenths(doc->m_fWormRadius));
    d->SetCPKScale(doc->m_fCPKScale);
    d->SetRibbonWidth(doc->m_fRibbonWidth);
    d->SetStrandWidth(doc->m_fStrandWidth);
    d->SetHelixRadius(doc->m_fHelixRadius);
    d->SetSolventRadius(doc->m_fSolventRadius);
    d->SetSmoothFactor(doc->m_fSmoothFactor);
    d->SetVoxelCount(doc->m_nVoxelCount);
    d->UpdateControls();
}
