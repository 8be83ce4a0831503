#!/usr/bin/python3
# Peer figure for bench_model_tree: heap bytes per atom of the same tree (10-atom residues,
# 1000 residues per chain) held by gemmi (Debian python3-gemmi), measured as resident-size growth.
import gc
import sys
import time

import gemmi

NAMES = ["N", "CA", "C", "O", "CB", "CG", "CD1", "CD2", "CE1", "CE2"]
RESIDUES = ["LEU", "PHE", "TYR", "ALA"]


def rss_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


def build(atoms):
    structure = gemmi.Structure()
    model = gemmi.Model("1")
    chain = None
    for r in range(atoms // 10):
        if r % 1000 == 0:
            if chain is not None:
                model.add_chain(chain)
            chain = gemmi.Chain(chr(ord("A") + (r // 1000) % 26))
        residue = gemmi.Residue()
        residue.name = RESIDUES[r % 4]
        residue.seqid = gemmi.SeqId(r % 1000 + 1, " ")
        for a, name in enumerate(NAMES):
            atom = gemmi.Atom()
            atom.name = name
            atom.element = gemmi.Element(name[0])
            atom.pos = gemmi.Position(3.8 * (r % 1000) + 0.3 * a, (r // 1000) * 20.0, 0.1 * a)
            residue.add_atom(atom)
        chain.add_residue(residue)
    model.add_chain(chain)
    structure.add_model(model)
    return structure


for atoms in (int(a) for a in (sys.argv[1:] or ["100000"])):
    gc.collect()
    before = rss_bytes()
    start = time.perf_counter()
    s = build(atoms)
    elapsed = time.perf_counter() - start
    gc.collect()
    after = rss_bytes()
    count = sum(len(r) for m in s for c in m for r in c)
    print(f"gemmi tree of {count} atoms: {(after - before) / count:.0f} bytes per atom (RSS growth), "
          f"built in {elapsed * 1000:.0f} ms from Python")
    del s
