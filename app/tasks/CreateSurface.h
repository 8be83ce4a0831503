// The surface task: builds the marching-cubes surface of every shown molecule that needs one (all of
// them after a change of the surface parameters) on the worker thread of the wait dialog, and right
// after each surface its electrostatic and hydrophobic potentials with the potential program.
//
// Each molecule's new surface and potentials are made aside and take the place of the old ones only
// once complete, so a Cancel at any stage (grid, triangles, dot file, the program's run, reading
// back) leaves the surface the molecule had before, and the potentials that belong to it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "basekit/ProcessControl.h"

class CMarchingCubes;
class CMolecule;
class CNode;
class CSurfaceDotFrame;
class CSurfaceSet;
class CVZKCommand;

class CCreateSurface : public CProcessControl {
public:
    static constexpr const char* SURFACE_PROGRESS = "Initialize data for surface creating";
    static constexpr const char* POTENTIALS_PROGRESS = "Initialize data for surface potentials computing";

    CCreateSurface() = default;
    ~CCreateSurface() override = default;

    void SetSurfaceSet(CSurfaceSet* set) { m_pSurfaceSet = set; }
    // The potentials command of the run (not owned); null: surfaces without potentials.
    void SetCommand(CVZKCommand* command) { m_pCommand = command; }
    CVZKCommand* GetCommand() const { return m_pCommand; }
    // Rebuild: every shown molecule's surface is built again. Resize: molecules were added. Both are
    // cleared by every run.
    void SetRebuild(bool on) { m_bRebuild = on; }
    void SetResize(bool on) { m_bResize = on; }
    bool IsRebuild() const { return m_bRebuild; }
    bool IsResize() const { return m_bResize; }
    // Whether the last run built at least one surface.
    bool IsBuilt() const { return m_bBuilt; }
    // Whether a molecule of the set's list needs a build (the run would do more than clear flags): a
    // shown one without a surface made with the current parameters, or one coloured by potentials
    // its surface lacks.
    bool HasWork() const;

    int Process() override;
    void SetProcessListener(CProcessListener* listener) override;
    void Stop() override;
    void ResetStop() override;

    // Writes the molecule's kept PDB text to path, each coordinate moved by the frame (when given),
    // with a TER closing every chain and END closing the file where the text lacks them; 1 on
    // success, 0 when either is null, the molecule keeps no text, a moved coordinate does not fit or
    // the file cannot be written.
    static int SavePDBData(const char* path, CMolecule* molecule, const CSurfaceDotFrame* frame = nullptr);

private:
    // The potentials of one surface, made aside.
    struct CPotentials {
        std::vector<float> charge, hydrophobicity;
        float chargeMin = 0, chargeMax = 0, hydrophobicityMin = 0, hydrophobicityMax = 0;
    };

    bool Cancelled() const { return m_bCancel.load(); }
    bool NeedsBuild(int i) const;
    void BuildAll();
    void BuildMissing();
    // Builds molecule i's surface and potentials; false when cancelled (nothing of it is kept).
    bool BuildMolecule(int i);
    // The potentials at the dots of a new grid of molecule i; false when they could not be had (the
    // reason was shown; a grid with more dots than the program takes is refused before it starts)
    // or the run was cancelled.
    bool ComputeMoleculePotentials(int i, const CMarchingCubes& grid, CPotentials& result);
    bool RunPotentials(CMolecule* molecule, const std::vector<float>& dots, CPotentials& result);
    static void SetPotentials(CNode* molecule, const CPotentials* potentials);
    void Message(const std::string& text) const;

    bool m_bRebuild = false;
    bool m_bResize = false;
    bool m_bBuilt = false;
    CSurfaceSet* m_pSurfaceSet = nullptr;
    CVZKCommand* m_pCommand = nullptr;
    std::atomic<bool> m_bCancel{false};
};
