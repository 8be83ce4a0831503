// Topology of the residue sequence: libraries by variant, atoms in library order, neighbours from the
// Z-matrix bonds of each residue's window and the ring closures.
#include "VzkTopology.h"

#include "VzkResLib.h"
#include "VzkStop.h"
#include "VzkText.h"

// substr clamps its count, so an ndirlett past the end of dirHOME keeps the whole directory before
// the suffix is added.
std::string LibraryPath(const CVzkState& state, const char* suffix)
{
    return state.dirHOME.substr(0, static_cast<size_t>(state.ndirlett)) + suffix;
}

// Runs in three passes that share first and last, each residue's 1-based atom range: build the
// Z-matrix residue by residue, rebuild the per-atom arrays from it, then fill the neighbour lists.
void getzmatrixreseq(CVzkState& state)
{
    CVzkMolecule& m = state.mol;
    CVzkLibrary libInt, libBeg, libFin;
    libInt.Open(LibraryPath(state, "/dat/bs_int_all94.dat"));
    libBeg.Open(LibraryPath(state, "/dat/bs_one_all94.dat"));
    libFin.Open(LibraryPath(state, "/dat/bs_fin_all94.dat"));
    state.log.Line("ZMfile:", libInt.path);
    state.log.Line("ZMfileBEG:", libBeg.path);
    state.log.Line("ZMfileFIN:", libFin.path);

    CVzkZMatrix& zm = m.zm;
    zm.Clear();
    m.libHeavyInRes.assign(m.nres + 2, 0);
    // Residues and atoms are numbered from 1, so slot 0 of these arrays is never used.
    std::vector<int> first(m.nres + 2, 0), last(m.nres + 2, 0);
    for (int r = 1; r <= m.nres; ++r) {
        first[r] = zm.Size() + 1;
        std::string& v = m.resTypeREseq[r];
        // BEG and ISO take the first-residue library, FIN the final one, and every other variant
        // the internal one.
        const CVzkLibrary& lib = (v == "BEG" || v == "ISO") ? libBeg : v == "FIN" ? libFin : libInt;
        int appended = 0, heavy = 0;
        std::string variant = v;
        // The call appends the residue's atoms to zm and may change the variant copy, which is
        // written back only once an entry was found.
        readreslibbsmc(state, lib, m.resName6[r], variant, 1, zm, appended, heavy);
        if (appended == 0) {
            // nothing to build this residue from: say so rather than fail later on its atoms
            state.log.Line("getZMatrixREseq: ERROR! no library entry for residue:", m.resName6[r], r);
            throw CVzkStop::Condition({" residue " + TrimRight(m.resName6[r]) + " " + std::to_string(r) +
                                       " of the ( -c file) has no entry in the residue libraries"});
        }
        v = variant;
        m.libHeavyInRes[r] = heavy;
        // For example, first[r] = 11 and appended = 8 give last[r] = 18.
        last[r] = first[r] + appended - 1;
    }
    const int natom = zm.Size();

    // per-atom part of the record from the Z-matrix
    std::vector<std::string> resNameOfRes = m.resNameOfRes;
    std::vector<char> chainOfRes = m.chainOfRes;
    std::vector<std::string> types = m.resTypeREseq;
    std::vector<int> heavyFile = m.atHvyNbInRes;
    const int nres = m.nres;
    static_cast<CVzkAtoms&>(m).Clear();
    // A placeholder at index 0 keeps charge, ffType and blockName aligned with 1-based atom
    // numbers for the push_backs below.
    m.charge.assign(1, 0.f);
    m.ffType.assign(1, "  ");
    m.blockName.assign(1, "    ");
    for (int r = 1; r <= nres; ++r) {
        m.AddResidue();
        m.resNameOfRes[r] = resNameOfRes[r];
        m.chainOfRes[r] = chainOfRes[r];
        m.resTypeREseq[r] = types[r];
        m.atHvyNbInRes[r] = heavyFile[r];
        m.startAtInRes[r] = first[r];
        m.stopAtInRes[r] = last[r];
    }
    // One entry past the last residue, natom + 1, marks where the atoms end.
    m.startAtInRes.push_back(natom + 1);
    for (int c = 1; c <= m.nchain; ++c) {
        m.startAtInCha[c] = m.startAtInRes[m.startResInCha[c]];
        m.stopAtInCha[c] = m.stopAtInRes[m.stopResInCha[c]];
    }
    for (int c = 1; c <= m.nmol; ++c) {
        m.startAtInMol[c] = m.startAtInRes[m.startResInMol[c]];
        m.stopAtInMol[c] = m.stopAtInRes[m.stopResInMol[c]];
    }
    m.startPairL12.assign(natom + 1, 0);
    m.nPairL12.assign(natom + 1, 0);
    m.pair12List.assign(1, 0);
    for (int r = 1; r <= nres; ++r) {
        // Only BEG and FIN residues get a tag (NT, CT) appended to their atom and residue names;
        // ISO and INT keep blanks.
        const std::string tag = types[r] == "BEG" ? "NT  " : types[r] == "FIN" ? "CT  " : "    ";
        for (int i = first[r]; i <= last[r]; ++i) {
            m.AddAtom();
            m.atomName[i] = zm.names[i][0];
            m.blockName.push_back(zm.names[i][2]);
            m.ffType.push_back(zm.ffType[i]);
            m.charge.push_back(zm.charge[i]);
            m.resName[i] = m.resName6[r].substr(0, 4);
            m.resIndex[i] = r;
            m.atmNameEx[i] = m.atomName[i] + tag;
            m.resNameEx[i] = m.resName[i] + tag;
            m.chain[i] = chainOfRes[r];
        }
    }
    // ring-closure partners of each atom in the order of the closures, so that an atom's neighbours come
    // out as a scan of all closures would give them without scanning them for every atom
    std::vector<std::vector<int>> ringPartners(natom + 1);
    auto addPartner = [&](int a, int b) {
        if (a >= 1 && a <= natom)
            ringPartners[a].push_back(b);
    };
    for (size_t c = 1; c < zm.cycPairs.size(); ++c) {
        addPartner(zm.cycPairs[c][0], zm.cycPairs[c][1]);
        // A closure of an atom with itself adds it only once.
        if (zm.cycPairs[c][1] != zm.cycPairs[c][0])
            addPartner(zm.cycPairs[c][1], zm.cycPairs[c][0]);
    }
    // Each residue's window: BEG spans r..r+1, INT r-1..r+1, FIN r-1..r, and any other variant
    // only r.
    for (int r = 1; r <= nres; ++r) {
        int rs = r, rf = r;
        const std::string& v = types[r];
        if (v == "BEG")
            rf = r + 1;
        else if (v == "INT")
            rs = r - 1, rf = r + 1;
        else if (v == "FIN")
            rs = r - 1;
        // An INT or FIN residue first in the sequence, or a BEG or INT last, has no neighbour to
        // close its window.
        if (rs < 1) {
            state.log.Line("getZMatrixREseq: ERROR! in irs:", rs);
            throw CVzkStop::Condition({" no TER/END lines in the ( -c file)"});
        }
        if (rf > nres) {
            state.log.Line("getZMatrixREseq: ERROR! in irf:", rf);
            state.log.Line("getZMatrixREseq:ERROR! no TERCHA/ENDMOL lines in pdb!?");
            throw CVzkStop::Condition({" no TER/END lines in the ( -c file)"});
        }
        // k0..k1 covers every Z-matrix entry of the window, so bonds across residue borders are
        // found.
        const int k0 = first[rs], k1 = last[rf];
        for (int i = first[r]; i <= last[r]; ++i) {
            // pair12List holds a placeholder at index 0, so the first atom's neighbours start at
            // 1.
            m.startPairL12[i] = static_cast<int>(m.pair12List.size());
            auto append = [&](int a) {
                // The check comes before the push, so the list holds at most npair12MAX neighbours
                // besides the placeholder.
                if (static_cast<int>(m.pair12List.size()) > state.limits.npair12MAX) {
                    state.log.Line("getZMatrixREseq: ERROR! npair12MAX is low:", state.limits.npair12MAX);
                    throw CVzkStop::Condition({" Natoms is large in (-c file), increase param natomMAX"});
                }
                m.pair12List.push_back(a);
                ++m.nPairL12[i];
            };
            // Bonds are found both ways: the atom that entry i refers to, and every entry k that
            // refers to i.
            for (int k = k0; k <= k1; ++k) {
                if (zm.ints[k][0] == i && zm.ints[k][1] > 0)
                    append(zm.ints[k][1]);
                if (zm.ints[k][1] == i)
                    append(k);
            }
            // Ring-closure partners follow the Z-matrix neighbours, in closure order.
            for (int partner : ringPartners[i])
                append(partner);
        }
    }
}
