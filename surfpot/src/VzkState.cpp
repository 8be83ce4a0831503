// Growing the 1-based tables of the run and the status protocol on standard output.
#include "VzkState.h"

void CVzkAtoms::Clear()
{
    *this = CVzkAtoms();
    // The assignment above empties every vector. These two calls put back the unused element 0
    // that the 1-based indexing relies on.
    AddAtom();
    AddResidue();
    natom = 0;
    nres = 0;
}

int CVzkAtoms::AddAtom()
{
    atomName.emplace_back("    ");
    atmNameEx.emplace_back("        ");
    resName.emplace_back("    ");
    resNameEx.emplace_back("        ");
    chain.push_back(' ');
    resIndex.push_back(0);
    serial.push_back(0);
    realAtFlag.push_back(0);
    xyz.push_back(Vec3d{0.0, 0.0, 0.0});
    recName.emplace_back("ATOM  ");
    // natom is the vector length minus the placeholder, so every per-atom vector must grow here in
    // step.
    natom = static_cast<int>(atomName.size()) - 1;
    return natom;
}

int CVzkAtoms::AddResidue()
{
    resNameOfRes.emplace_back("    ");
    chainOfRes.push_back(' ');
    startAtInRes.push_back(0);
    stopAtInRes.push_back(0);
    resTypeREseq.emplace_back("   ");
    atHvyNbInRes.push_back(0);
    nres = static_cast<int>(resNameOfRes.size()) - 1;
    return nres;
}

void CVzkZMatrix::Clear()
{
    // Each table keeps only its element 0, so Size() and the ring-closure count both start at 0.
    names.assign(1, {"    ", "    ", "    "});
    ints.assign(1, {0, 0, 0, 0});
    reals.assign(1, {0.f, 0.f, 0.f});
    charge.assign(1, 0.f);
    ffType.assign(1, "  ");
    cycPairs.assign(1, {0, 0});
}

void CVzkZMatrix::Resize(int n)
{
    // Existing rows are kept and new rows are blank. cycPairs is not resized.
    names.resize(n + 1, {"    ", "    ", "    "});
    ints.resize(n + 1, {0, 0, 0, 0});
    reals.resize(n + 1, {0.f, 0.f, 0.f});
    charge.resize(n + 1, 0.f);
    ffType.resize(n + 1, "  ");
}

void CVzkState::WriteStatus()
{
    if (out) {
        *out << " Status: " << statusNumber << " vZK:surface potential..." << '\n';
        // The flush makes each status line appear as soon as it is written.
        out->flush();
    }
}

void CVzkState::BeginPhase(int divisor)
{
    // a phase with fewer dots than its divisor reports after every dot
    progressStep = nSdot / divisor;
    // nSdot = 1000 with divisor 67 gives a step of 14, about 71 reports. nSdot = 50 gives 0, which
    // is raised to 1.
    if (progressStep < 1)
        progressStep = 1;
}

void CVzkState::Progress(int i)
{
    // BeginPhase must run first, because progressStep starts at 0.
    if (i % progressStep == 0) {
        ++statusNumber;
        WriteStatus();
    }
}
