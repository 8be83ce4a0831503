#!/usr/bin/python3
"""Extracts the readable source tables of the residue libraries from two published data sets.

Run once by a developer (not by the build):
  internal coordinates <- reference residue coordinates of pdb2pqr (dat/AA.xml), measured along our
                          Z-matrix tree; peptide-link values from Engh & Huber (1991)
  charges and types    <- the 1994 all-atom protein force field as shipped in pdb2pqr (dat/AMBER.DAT)
Writes residues.tsv and charges.tsv beside this script.
"""
import math, os, sys
import xml.etree.ElementTree as ET

SRC = sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/python3/dist-packages/pdb2pqr/dat"
HERE = os.path.dirname(os.path.abspath(__file__))

KINDS = ["ALA", "ARG", "ASN", "ASP", "CYS", "CYX", "GLN", "GLU", "GLY", "HID", "HIE", "HIP", "ILE",
         "LEU", "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"]
GEOM_OF = {"CYX": "CYS", "HID": "HIS", "HIE": "HIS", "HIP": "HIS"}

# Engh & Huber (1991) peptide-link geometry
L_CN, L_CACP, L_NCA = 1.329, 1.525, 1.458
A_CA_C_N, A_N_CA_C = 116.2, 111.2
L_NH, L_CO2 = 1.01, 1.25


def sub(a, b): return [a[i] - b[i] for i in range(3)]
def add(a, b): return [a[i] + b[i] for i in range(3)]
def mul(a, s): return [x * s for x in a]
def dot(a, b): return sum(a[i] * b[i] for i in range(3))
def cross(a, b): return [a[1]*b[2]-a[2]*b[1], a[2]*b[0]-a[0]*b[2], a[0]*b[1]-a[1]*b[0]]
def unit(a): return mul(a, 1.0 / math.sqrt(dot(a, a)))
def dist(a, b): return math.sqrt(dot(sub(a, b), sub(a, b)))
def angle(a, b, c): return math.degrees(math.acos(max(-1, min(1, dot(unit(sub(a, b)), unit(sub(c, b)))))))


def dihedral(a, b, c, d):
    b0, b1, b2 = sub(a, b), sub(c, b), sub(d, c)
    b1u = unit(b1)
    v = sub(b0, mul(b1u, dot(b0, b1u)))
    w = sub(b2, mul(b1u, dot(b2, b1u)))
    x = dot(v, w)
    y = dot(cross(b1u, v), w)
    return math.degrees(math.atan2(y, x))


def place(c, b, a, length, ang, dih):
    """Point d bonded to c with angle d-c-b and dihedral d-c-b-a (standard convention)."""
    bc = unit(sub(c, b))
    n = unit(cross(sub(b, a), bc))
    m = cross(n, bc)
    t, p = math.radians(ang), math.radians(dih)
    d2 = [-length * math.cos(t), length * math.sin(t) * math.cos(p), length * math.sin(t) * math.sin(p)]
    return add(c, add(mul(bc, d2[0]), add(mul(m, d2[1]), mul(n, d2[2]))))


def read_aa():
    res = {}
    for r in ET.parse(os.path.join(SRC, "AA.xml")).getroot().findall("residue"):
        atoms, bonds = {}, {}
        for a in r.findall("atom"):
            nm = a.find("name").text
            atoms[nm] = [float(a.find(k).text) for k in ("x", "y", "z")]
            bonds[nm] = [b.text for b in a.findall("bond")]
        res[r.find("name").text] = (atoms, bonds)
    return res


def read_amber():
    out = {}
    for line in open(os.path.join(SRC, "AMBER.DAT")):
        if line.startswith("#") or not line.strip():
            continue
        f = line.split()
        out.setdefault(f[0], []).append((f[1], float(f[2]), f[4]))
    return out


def build(kind, form, aa, amber):
    """Coordinates, parents and closure pairs of one residue form."""
    atoms, bonds = aa[GEOM_OF.get(kind, kind)]
    key = {"INT": kind, "BEG": "N" + kind, "FIN": "C" + kind}[form]
    names = [n for n, _, _ in amber[key]]
    xyz = {n: atoms[n] for n in names if n in atoms}
    nb = {n: [b for b in bonds.get(n, []) if b in names] for n in names}
    N, CA, C, O = xyz["N"], xyz["CA"], xyz["C"], xyz["O"]
    ref = atoms["CD"] if kind == "PRO" else atoms["H"]
    cp = add(N, mul(unit(mul(add(unit(sub(CA, N)), unit(sub(ref, N))), -1)), L_CN))
    cap = place(cp, N, CA, L_CACP, A_CA_C_N, 180.0)
    npv = place(cap, cp, N, L_NCA, A_N_CA_C, 180.0)
    if form == "BEG":
        hs = ["H2", "H3"] if kind == "PRO" else ["H1", "H2", "H3"]
        if kind == "PRO":
            b = unit(mul(add(unit(sub(CA, N)), unit(sub(xyz["CD"], N))), -1))
            p = unit(cross(sub(CA, N), sub(xyz["CD"], N)))
            xyz["H3"] = add(N, mul(add(mul(b, 0.5771452), mul(p, 0.8166415)), L_NH))
            xyz["H2"] = add(N, mul(add(mul(b, 0.5771452), mul(p, -0.8166415)), L_NH))
        else:
            # staggered about CA-N and kept 60 degrees away from the frame atom before N
            d0 = dihedral(cp, N, CA, C)
            for i, h in enumerate(hs):
                xyz[h] = place(N, CA, C, L_NH, 109.47, d0 + 60.0 + 120.0 * i)
        for h in hs:
            nb[h] = ["N"]
            nb["N"].append(h)
        xyz.pop("H", None)
    if form == "FIN":
        xyz["OXT"] = add(C, mul(unit(mul(add(unit(sub(O, C)), unit(sub(CA, C))), -1)), L_CO2))
        nb["OXT"] = ["C"]
        nb["C"].append("OXT")
    for n in names:
        assert n in xyz, (kind, form, n)
    # tree: breadth-first from N, the proline N-CD bond is a ring closure
    order = {n: i for i, n in enumerate(names)}
    parent = {"N": "DU3"}
    queue = ["N"]
    while queue:
        a = queue.pop(0)
        for b in sorted(nb[a], key=lambda x: order[x]):
            if b in parent or (kind == "PRO" and {a, b} == {"N", "CD"}):
                continue
            parent[b] = a
            queue.append(b)
    emitted, seq = set(["DU3"]), []
    while len(seq) < len(names):
        for n in names:
            if n not in emitted and parent[n] in emitted:
                seq.append(n)
                emitted.add(n)
                break
    closures = []
    for a in seq:
        for b in nb[a]:
            if parent.get(a) != b and parent.get(b) != a and order[a] < order[b] and (a, b) not in closures:
                closures.append((a, b))
    xyz.update({"DU1": npv, "DU2": cap, "DU3": cp})
    parent.update({"DU1": None, "DU2": "DU1", "DU3": "DU2"})
    return seq, parent, xyz, closures


# heavy atoms with planar (sp2) neighbourhoods: their hydrogens lie in the plane
SP2 = {"N", "NE", "NH1", "NH2", "ND2", "NE2", "ND1", "NE1", "CD1", "CD2", "CE1", "CE2", "CE3", "CZ", "CZ2",
       "CZ3", "CH2"}


def placed_first(ty, I, J, K):
    """Where the table's rule puts the first hydrogen of a pair (type 2 tetrahedral, type 6 planar)."""
    if ty == 2:
        uJ, uK = unit(sub(J, I)), unit(sub(K, I))
        b, p = mul(unit(add(uJ, uK)), -1), unit(cross(uJ, uK))
        return add(I, add(mul(b, 0.5771452), mul(p, 0.8166415)))
    u, v = unit(sub(J, I)), unit(sub(K, J))
    p = unit(sub(v, mul(u, dot(v, u))))
    return add(I, add(mul(u, -0.5), mul(p, -0.8660254)))


def pdb_order(atoms, a, ty, hs, jkl):
    """The names of a pair in placement order: first the reference hydrogen nearest to where the rule puts
    the first one. The reference residues carry the PDB names (HB2/HB3, HH11/HH12 ...), which deposited
    all-hydrogen entries such as 1d3z use."""
    if ty not in (2, 6) or len(hs) != 2:
        return hs
    first = placed_first(ty, atoms[a], atoms[jkl[0]], atoms[jkl[1]])
    return sorted(hs, key=lambda h: dist(atoms[h], first))


def hydrogen_rows(aa, amber):
    """Rows of the hydrogen table: placement type, hydrogen names and orienting atoms per heavy atom."""
    rows = [("", "", "N", 5, ["H"], ["C-1", "CA"]), ("", "", "CA", 1, ["HA"], ["N", "C", "CB"]),
            ("NT", "", "N", 3, ["H1", "H2", "H3"], ["CA", "C"]), ("", "PRO", "N", 0, [], []),
            # the amine pair of a proline chain start is ordered as the ring's methylene pairs are
            ("NT", "PRO", "N", 2, ["H3", "H2"], ["CA", "CD"]),
            ("", "GLY", "CA", 2, pdb_order(aa["GLY"][0], "CA", 2, ["HA2", "HA3"], ["N", "C"]), ["N", "C"])]
    for kind in KINDS:
        atoms, bonds = aa[GEOM_OF.get(kind, kind)]
        names = [n for n, _, _ in amber[kind]]
        nb = {n: [b for b in bonds.get(n, []) if b in names] for n in names}
        for a in names:
            if a[0] == "H" or a in ("N", "CA"):
                continue
            hs = [b for b in nb[a] if b[0] == "H"]
            heavy = [b for b in nb[a] if b[0] != "H"]
            if not hs:
                continue
            def other(j):
                return [b for b in nb[j] if b[0] != "H" and b != a][0]
            if len(hs) == 3:
                row = (3, [heavy[0], other(heavy[0])])
            elif len(hs) == 2 and len(heavy) == 2:
                row = (2, heavy)
            elif len(hs) == 2:
                row = (6, [heavy[0], other(heavy[0])])
            elif len(heavy) == 3:
                row = (1, heavy)
            elif len(heavy) == 2 and a in SP2:
                row = (5, heavy)
            else:
                row = (4, [heavy[0], other(heavy[0])])
            rows.append(("", kind, a, row[0], pdb_order(atoms, a, row[0], hs, row[1]), row[1]))
    return rows


def main():
    aa, amber = read_aa(), read_amber()
    with open(os.path.join(HERE, "residues.tsv"), "w") as g, open(os.path.join(HERE, "charges.tsv"), "w") as q:
        g.write("# Z-matrix rows of every residue form: atom, bond partner, bond length (A), angle (deg), dihedral (deg)\n")
        g.write("# measured from pdb2pqr AA.xml reference residues; peptide link C-N 1.329, CA-C-N 116.2 (Engh & Huber 1991),\n")
        g.write("# the previous C bisecting the outer H-N-CA angle; terminal H1-H3 tetrahedral (N-H 1.01), OXT in the carboxyl plane (C-O 1.25)\n")
        g.write("form\tres\tatom\tpartner\tlength\tangle\tdihedral\n")
        q.write("# charges (e) and force-field types of the 1994 all-atom protein force field (pdb2pqr AMBER.DAT;\n")
        q.write("# the same values as gromacs-data amber94.ff/aminoacids.rtp)\n")
        q.write("form\tres\tatom\ttype\tcharge\n")
        for form in ("INT", "BEG", "FIN"):
            for kind in KINDS:
                seq, parent, xyz, closures = build(kind, form, aa, amber)
                key = {"INT": kind, "BEG": "N" + kind, "FIN": "C" + kind}[form]
                for n, ch, ty in amber[key]:
                    q.write(f"{form}\t{kind}\t{n}\t{ty}\t{ch:.4f}\n")
                for n in seq:
                    p = parent[n]; gp = parent[p]; ggp = parent[gp]
                    g.write(f"{form}\t{kind}\t{n}\t{p}\t{dist(xyz[n], xyz[p]):.4f}\t"
                            f"{angle(xyz[n], xyz[p], xyz[gp]):.3f}\t{dihedral(xyz[n], xyz[p], xyz[gp], xyz[ggp]):.3f}\n")
                for a, b in closures:
                    g.write(f"{form}\t{kind}\tLOOP\t{a}-{b}\t\t\t\n")
    with open(os.path.join(HERE, "hydrogens.tsv"), "w") as h:
        h.write("# hydrogens per heavy atom: placement type (1 CH, 2 tetrahedral pair, 3 staggered triple, 4 OH/SH,\n")
        h.write("# 5 planar single, 6 planar pair), names in placement order, orienting atoms J K L; C-1 = C of the residue before\n")
        h.write("# Names follow the PDB convention as in deposited all-hydrogen entries: of a type 2 pair the first name goes\n")
        h.write("# on the side of (J - I) x (K - I); of a type 6 pair the first name goes anti to K.\n")
        h.write("tag\tres\tatom\ttype\thydrogens\torient\n")
        for tag, res, a, ty, hs, jkl in hydrogen_rows(aa, amber):
            h.write(f"{tag}\t{res}\t{a}\t{ty}\t{' '.join(hs)}\t{' '.join(jkl)}\n")


if __name__ == "__main__":
    main()
