// The surface task: which molecules get a surface, the grid and triangles of each, and the run of the
// potential program over its dots with the values read back in dot order.
#include "app/tasks/CreateSurface.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/io/FileDataReader.h"
#include "app/io/FileDataWriter.h"
#include "app/surface/ChainEndRecords.h"
#include "app/surface/MissingPotentials.h"
#include "app/surface/PotentialDots.h"
#include "app/surface/SurfaceDotFrame.h"
#include "app/surface/SurfaceDotWriter.h"
#include "app/surface/SurfacePotentialReader.h"
#include "app/surface/SurfaceSet.h"
#include "app/surface/VZKCommand.h"
#include "app/tasks/TaskMessageBox.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/colour/ColorManager.h"
#include "vectrix/MarchingCubes.h"

namespace {

const char* const ERROR_POTENTIALS = "Error potentials computing";

bool IsHiddenOrOff(const CNode* node) {
    return !node || !node->m_property ||
           (node->m_property->m_flags & (CPropertyManager::HIDDEN | CPropertyManager::OFF));
}

} // namespace

void CCreateSurface::SetProcessListener(CProcessListener* listener) { CProcessControl::SetProcessListener(listener); }

void CCreateSurface::Stop() {
    m_bCancel.store(true);
    CProcessControl::Stop();
    if (m_pCommand)
        m_pCommand->Terminate();
    if (m_pSurfaceSet)
        m_pSurfaceSet->Stop();
}

void CCreateSurface::ResetStop() {
    m_bCancel.store(false);
    CProcessControl::ResetStop();
    if (m_pCommand)
        m_pCommand->ResetStop();
    if (m_pSurfaceSet)
        m_pSurfaceSet->ResetStop();
}

void CCreateSurface::Message(const std::string& text) const { TaskMessageBox(text.c_str()); }

bool CCreateSurface::NeedsBuild(int i) const {
    CVector_CNode* molecules = m_pSurfaceSet->GetMolecules();
    CNode* molecule = molecules ? molecules->Get(i) : nullptr;
    if (IsHiddenOrOff(molecule))
        return false;
    if (m_bRebuild || !m_pSurfaceSet->IsCurrent(i, molecule))
        return true;
    // A surface coloured by potentials that an earlier run could not compute gets another run, so
    // that choosing that colouring again either gives it or says once more why it cannot.
    return m_pCommand && MissingPotentials::IsShownWithout(*m_pSurfaceSet, i);
}

bool CCreateSurface::HasWork() const {
    CVector_CNode* molecules = m_pSurfaceSet ? m_pSurfaceSet->GetMolecules() : nullptr;
    for (int i = 0; molecules && i < molecules->Size(); ++i)
        if (NeedsBuild(i))
            return true;
    return false;
}

int CCreateSurface::Process() {
    m_bBuilt = false;
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (m_pCommand)
        m_pCommand->SetProcessListener(m_pListener);
    try {
        if (m_pSurfaceSet) {
            // Handing the field its listener also clears a stop left from an earlier run; a Cancel
            // of this run that came before it is kept by the task's own flag.
            m_pSurfaceSet->GetFunctional().SetProcessListener(m_pListener);
            if (m_bRebuild)
                BuildAll();
            else
                BuildMissing();
        }
    } catch (const std::bad_alloc&) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Cannot build the molecular surfaces: out of memory");
    } catch (const std::exception& e) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg(std::string("Cannot build the molecular surfaces: ") + e.what());
    } catch (...) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Cannot build the molecular surfaces");
    }
    if (m_pSurfaceSet)
        m_pSurfaceSet->SetActiveGrid(nullptr);
    m_bRebuild = false;
    m_bResize = false;
    return GetProcessStatus() == STATUS_OK ? 1 : 0;
}

// Every shown molecule gets a new surface; a hidden one loses its surface. Surfaces not reached
// because of a Cancel stay as they were.
void CCreateSurface::BuildAll() {
    Progress(SURFACE_PROGRESS, 0);
    CVector_CNode* molecules = m_pSurfaceSet->GetMolecules();
    if (!molecules || molecules->Size() == 0)
        return;
    m_pSurfaceSet->Resize(molecules->Size());
    for (int i = 0; i < m_pSurfaceSet->GetSize() && !Cancelled(); ++i) {
        Progress(SURFACE_PROGRESS, 0);
        if (IsHiddenOrOff(molecules->Get(i))) {
            m_pSurfaceSet->ClearSurface(i);
            continue;
        }
        BuildMolecule(i);
    }
}

// Only shown molecules without a surface of their own (made with the current parameters) get one;
// hidden molecules keep theirs.
void CCreateSurface::BuildMissing() {
    Progress(SURFACE_PROGRESS, 0);
    CVector_CNode* molecules = m_pSurfaceSet->GetMolecules();
    if (!molecules || molecules->Size() == 0)
        return;
    // The tables always cover the list: an entry is bound to its index, so molecules added to the
    // scene get new entries and removed ones lose theirs.
    if (m_pSurfaceSet->GetSize() != molecules->Size())
        m_pSurfaceSet->Resize(molecules->Size());
    for (int i = 0; i < molecules->Size() && !Cancelled(); ++i) {
        Progress(SURFACE_PROGRESS, 0);
        if (!NeedsBuild(i)) {
            m_pSurfaceSet->SetFlags(i, 0, 0);
            continue;
        }
        BuildMolecule(i);
    }
}

bool CCreateSurface::BuildMolecule(int i) {
    CSurfaceSet& set = *m_pSurfaceSet;
    auto* molecule = dynamic_cast<CMolecule*>(set.GetMolecules()->Get(i));
    if (!molecule)
        return true;
    CMarchingCubesFunc& field = set.GetFunctional();
    field.SetData(molecule);
    const float solvent = set.GetSolventRadius(), smooth = set.GetSmoothFactor();
    const float m = CMarchingCubesFunc::GetMargin(solvent, smooth);
    const CPoint3f corners[2] = {CPoint3f(molecule->m_minX - m, molecule->m_minY - m, molecule->m_minZ - m),
                                 CPoint3f(molecule->m_maxX + m, molecule->m_maxY + m, molecule->m_maxZ + m)};
    field.SetSolvent(solvent);
    field.SetSmooth(smooth);

    // The new grid is the one the last replaced surface left behind, so a rebuild reuses its memory.
    std::unique_ptr<CMarchingCubes> grid = set.TakeSpareGrid();
    grid->SetFunctional(&field);
    const int cells = set.GetVoxelCount();
    grid->SetWidth(cells);
    grid->SetHeight(cells);
    grid->SetDepth(cells);
    grid->SetBounds(corners);
    set.SetActiveGrid(grid.get());
    const int count = Cancelled() ? 0 : grid->Compute();
    set.SetActiveGrid(nullptr);
    auto giveBack = [&set, &grid] { set.KeepSpareGrid(std::move(grid)); };
    if (Cancelled()) {
        giveBack();
        return false;
    }
    std::unique_ptr<float[]> vertices, normals, colors;
    CPotentials potentials;
    bool havePotentials = false;
    if (count > 0) {
        vertices = std::make_unique<float[]>(static_cast<size_t>(count));
        normals = std::make_unique<float[]>(static_cast<size_t>(count));
        const size_t colorCount = static_cast<size_t>(count) / 3 * 4;
        colors = std::make_unique<float[]>(colorCount);
        // White until the view colours the surface, with the set's alpha.
        for (size_t k = 0; k < colorCount; k += 4) {
            colors[k] = colors[k + 1] = colors[k + 2] = 1.0f;
            colors[k + 3] = set.GetAlpha();
        }
        grid->Result(vertices.get(), normals.get());
        if (Cancelled()) {
            giveBack();
            return false;
        }
        if (m_pCommand)
            havePotentials = ComputeMoleculePotentials(i, *grid, potentials);
        if (Cancelled()) {
            giveBack();
            return false;
        }
    }
    // The new surface takes the old one's place; the old grid is kept for the next build.
    CMarchingCubes* replaced = grid.release();
    set.ReplaceSurface(i, &replaced, std::move(vertices), std::move(normals), std::move(colors), count, molecule);
    set.KeepSpareGrid(std::unique_ptr<CMarchingCubes>(replaced));
    if (count > 0) {
        set.SetFlags(i, 1, 0);
        m_bBuilt = true;
    } else if (molecule->CountAminos() == 0) {
        // The field is made of amino-acid residues alone: without a word the empty surface would
        // look like a fault of the view.
        const char* id = molecule->GetID();
        const std::string name = id && *id ? id : "the molecule";
        Message("The surface of " + name + " holds no points: a surface is made of amino-acid residues alone, and " +
                name + " has none.");
    }
    // Values of an earlier surface never colour this one: without new potentials there are none.
    SetPotentials(molecule, havePotentials ? &potentials : nullptr);
    return true;
}

void CCreateSurface::SetPotentials(CNode* molecule, const CPotentials* potentials) {
    const struct {
        int mask;
        const std::vector<float>* values;
        float min, max;
    } records[2] = {
        {CColorManager::SCHEME_HIDROPHOBICITY, potentials ? &potentials->hydrophobicity : nullptr,
         potentials ? potentials->hydrophobicityMin : 0.0f, potentials ? potentials->hydrophobicityMax : 0.0f},
        {CColorManager::SCHEME_CHARGE, potentials ? &potentials->charge : nullptr,
         potentials ? potentials->chargeMin : 0.0f, potentials ? potentials->chargeMax : 0.0f}};
    for (const auto& r : records) {
        const int n = r.values ? static_cast<int>(r.values->size()) : 0;
        if (n > 0) {
            CMaskedValues* values = molecule->CreateMaskedValues(r.mask, n);
            if (!values)
                continue;
            std::copy(r.values->begin(), r.values->end(), values->m_values.get());
            values->m_min = r.min;
            values->m_max = r.max;
            continue;
        }
        // An existing record is emptied in place (kept under its key, so it is reused later).
        int had = 0;
        if (molecule->GetValuesByMask(r.mask, had) && had > 0) {
            if (CMaskedValues* values = molecule->CreateMaskedValues(r.mask, 1)) {
                values->Clear();
                values->m_mask = r.mask;
            }
        }
    }
}

bool CCreateSurface::ComputeMoleculePotentials(int i, const CMarchingCubes& grid, CPotentials& result) {
    Progress(POTENTIALS_PROGRESS, 0);
    auto* molecule = dynamic_cast<CMolecule*>(m_pSurfaceSet->GetMolecules()->Get(i));
    if (!molecule || Cancelled())
        return false;
    // A surface beyond the program's limit is refused before any run.
    std::vector<float> dots;
    const std::string refusal = PotentialDots::FromGrid(grid, dots);
    if (!refusal.empty()) {
        Message(refusal);
        return false;
    }
    if (!m_pCommand->BeginRun()) {
        Message(std::string(ERROR_POTENTIALS) + ":\n" + m_pCommand->GetErrorMessage());
        return false;
    }
    bool ok = RunPotentials(molecule, dots, result);
    m_pCommand->EndRun();
    return ok;
}

bool CCreateSurface::RunPotentials(CMolecule* molecule, const std::vector<float>& dots, CPotentials& result) {
    const int n = static_cast<int>(dots.size() / 3);
    // Dots beyond the dot file's columns are moved into them for the run, with the structure.
    CSurfaceDotFrame frame;
    if (!frame.Fit(dots.data(), n)) {
        Message(std::string(ERROR_POTENTIALS) + ":\nthe surface is too large for the dot file's columns");
        return false;
    }
    const char* dotPath = m_pCommand->MakeTempFileName("dots.pdb");
    std::string dotFile = dotPath ? dotPath : "";
    CFileDataWriter writer;
    if (dotFile.empty() || !writer.Open(dotFile.c_str())) {
        Message(std::string(ERROR_POTENTIALS) + ":\ncannot create the dot file " + dotFile);
        return false;
    }
    CSurfaceDotWriter dotWriter;
    dotWriter.SetDestination(&writer);
    dotWriter.SetDots(dots.data(), n);
    dotWriter.SetShift(frame.GetShift());
    dotWriter.WriteAll();
    writer.Close();
    if (writer.HasFailed()) {
        Message(std::string(ERROR_POTENTIALS) + ":\ncannot write the dot file " + dotFile);
        return false;
    }
    if (Cancelled())
        return false;
    m_pCommand->SetSurfaceDotsFile(dotFile.c_str());

    // The structure as the molecule was loaded (one model of a multi-model file, however the file
    // changed since), in the run's frame.
    const char* pdbPath = m_pCommand->MakeTempFileName("structure.pdb");
    std::string pdbFile = pdbPath ? pdbPath : "";
    if (!SavePDBData(pdbFile.c_str(), molecule, &frame)) {
        if (frame.IsShifted() || !molecule->GetFileName()) {
            Message("Cannot save PDB data");
            return false;
        }
        pdbFile = molecule->GetFileName();
    }
    m_pCommand->SetPDBFile(pdbFile.c_str());

    int ran = m_pCommand->Execute();
    if (Cancelled())
        return false;
    if (!ran) {
        const char* line = m_pCommand->GetErrorText();
        Message(line ? std::string(line) : std::string(ERROR_POTENTIALS) + ":\n" + m_pCommand->GetErrorMessage());
        return false;
    }
    result.charge.assign(static_cast<size_t>(n), 0.0f);
    result.hydrophobicity.assign(static_cast<size_t>(n), 0.0f);
    CFileDataReader file;
    const char* potentials = m_pCommand->GetPotentialsFile();
    if (!potentials || !file.Open(potentials)) {
        // A name that holds nothing is a file the program did not write; anything else there that
        // does not open (a folder, a FIFO, a file the system refuses) says the system's reason.
        struct stat info;
        const bool absent = !potentials || (::lstat(potentials, &info) != 0 && errno == ENOENT);
        Message(std::string(ERROR_POTENTIALS) + ":\n" +
                (absent ? std::string("no potential file was written")
                        : CannotOpenFileMessage(potentials, file.GetErrorText())));
        return false;
    }
    CSurfacePotentialReader reader;
    reader.SetSource(&file);
    reader.SetArrays(result.charge.data(), result.hydrophobicity.data(), n);
    if (!reader.Read()) {
        // A read that failed says the system's reason, not a count of what it got to.
        const std::string readError = file.GetReadError();
        Message(std::string(ERROR_POTENTIALS) + ":\n" +
                (readError.empty() ? "the potential file holds " + std::to_string(reader.GetReadCount()) + " of " +
                                         std::to_string(n) + " values"
                                   : CannotReadFileMessage(potentials, readError)));
        return false;
    }
    reader.GetChargeRange(&result.chargeMin, &result.chargeMax);
    reader.GetHydrophobicityRange(&result.hydrophobicityMin, &result.hydrophobicityMax);
    return true;
}

int CCreateSurface::SavePDBData(const char* path, CMolecule* molecule, const CSurfaceDotFrame* frame) {
    if (!path || !*path || !molecule || !molecule->GetData())
        return 0;
    try {
        CFileDataWriter writer;
        if (!writer.Open(path))
            return 0;
        CVector_char* lines = molecule->GetData();
        // Every chain ends with TER and the file with END, which the program needs to build the
        // chains' termini, whether or not the file had them.
        CChainEndRecords ends;
        std::vector<std::string> out;
        std::string shifted;
        for (int k = 0; k < lines->Size(); ++k) {
            const char* line = lines->Get(k);
            if (!line)
                continue;
            if (!frame)
                shifted = line;
            else if (!frame->ShiftRecord(line, shifted))
                return 0;
            out.clear();
            ends.Add(shifted, out);
            for (const std::string& record : out)
                writer.WriteLine(record.c_str());
        }
        out.clear();
        ends.Finish(out);
        for (const std::string& record : out)
            writer.WriteLine(record.c_str());
        writer.Close();
        return writer.HasFailed() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}
