#!/usr/bin/python3
"""Compares a vZKex run with pdb2pqr (--ff=AMBER) and APBS on the same structure and dots.

Usage: compare_peers.py ATOMS_AQH PQR POTENTIALS APBS_DX [PDB]
  ATOMS_AQH   the -ap file of vZKex      PQR      pdb2pqr's output for the same PDB file
  POTENTIALS  the -sp file of vZKex      APBS_DX  APBS's potential map (write pot dx) of that PQR
  PDB         the structure given to both; with it residues are matched by number and name (pdb2pqr may
              write the chains in another order and without their identifiers), otherwise by position
Prints hydrogen counts, per-residue charge differences and the agreement of the potential signs.
"""
import sys
from collections import defaultdict


def our_atoms(path):
    res = []
    for l in open(path):
        if l.startswith("ATOM"):
            res.append((int(l[22:26]), l[17:21].strip(), l[13:17].strip(), float(l[81:88])))
    return res


def pqr_atoms(path):
    res, last, index = [], None, 0
    for l in open(path):
        if l.startswith(("ATOM", "HETATM")):
            f = l.split()
            if f[3] in ("HOH", "WAT"):
                continue  # waters are HETATM records, which vZKex leaves out
            key = (f[4], f[5]) if len(f) == 11 else (" ", f[4])
            if key != last:
                index += 1
                last = key
            res.append((index, f[3], f[2], float(f[-2])))
    return res


def read_dx(path):
    counts = origin = None
    deltas, values = [], []
    with open(path) as f:
        for l in f:
            if l.startswith("object 1"):
                counts = [int(x) for x in l.split()[-3:]]
            elif l.startswith("origin"):
                origin = [float(x) for x in l.split()[1:4]]
            elif l.startswith("delta"):
                deltas.append([float(x) for x in l.split()[1:4]])
            elif l[:1].isdigit() or l[:1] == "-":
                values.extend(float(x) for x in l.split())
            elif l.startswith("attribute") or l.startswith("object"):
                continue
    h = [deltas[0][0], deltas[1][1], deltas[2][2]]
    return counts, origin, h, values


def sample(dx, p):
    (nx, ny, nz), o, h, v = dx
    g = [(p[k] - o[k]) / h[k] for k in range(3)]
    i = [int(x) for x in g]
    if any(i[k] < 0 for k in range(3)) or i[0] >= nx - 1 or i[1] >= ny - 1 or i[2] >= nz - 1:
        return None
    t = [g[k] - i[k] for k in range(3)]
    s = 0.0
    for a in (0, 1):
        for b in (0, 1):
            for c in (0, 1):
                w = (t[0] if a else 1 - t[0]) * (t[1] if b else 1 - t[1]) * (t[2] if c else 1 - t[2])
                s += w * v[((i[0] + a) * ny + (i[1] + b)) * nz + (i[2] + c)]
    return s


def main():
    ours, peer = our_atoms(sys.argv[1]), pqr_atoms(sys.argv[2])
    oh = sum(1 for a in ours if a[2].startswith("H"))
    ph = sum(1 for a in peer if a[2].lstrip("0123456789").startswith("H"))
    print(f"atoms: ours {len(ours)}, pdb2pqr {len(peer)}; hydrogens: ours {oh}, pdb2pqr {ph}")
    hq = defaultdict(lambda: [0, 0])
    for a in ours:
        hq[a[1]][0] += a[2].startswith("H")
    for a in peer:
        hq[a[1]][1] += a[2].lstrip("0123456789").startswith("H")
    diff = {k: v for k, v in hq.items() if v[0] != v[1]}
    print("residue types with different hydrogen counts:", diff or "none")
    qo, qp = defaultdict(float), defaultdict(float)
    for a in ours:
        qo[a[0]] += a[3]
    for a in peer:
        qp[a[0]] += a[3]
    if len(sys.argv) > 5:
        # residue index of vZKex -> (number, name) from the ATOM records in file order
        keys, last = [], None
        for l in open(sys.argv[5]):
            if l.startswith("ENDMDL"):
                break
            if l.startswith("ATOM") and l[21:27] != last:
                last = l[21:27]
                keys.append((l[22:27].strip(), l[17:20]))
        pq = defaultdict(list)
        # pdb2pqr residue index -> number, in its own order
        order, last = [], None
        for l in open(sys.argv[2]):
            if l.startswith("ATOM"):
                f = l.split()
                if f[3] in ("HOH", "WAT"):
                    continue
                k = (f[-6], f[3])
                if k != last:
                    order.append(k)
                    last = k
        for i, k in enumerate(order):
            pq[(k[0], k[1][:2])].append(qp[i + 1])
        oq = defaultdict(list)
        for i, k in enumerate(keys):
            oq[(k[0], k[1][:2])].append(qo[i + 1])
        worst = max((max(abs(a - b) for a, b in zip(sorted(oq[k]), sorted(pq.get(k, [0.0] * len(oq[k]))))), k)
                    for k in oq)
        print(f"residues matched by number and name: {len(oq)} keys; largest charge difference {worst[0]:.4f} at {worst[1]}")
    worst = max((abs(qo[r] - qp[r]), r) for r in qo)
    print(f"residues: {len(qo)}; largest per-residue charge difference {worst[0]:.4f} (residue {worst[1]});"
          f" total charge ours {sum(qo.values()):.3f}, pdb2pqr {sum(qp.values()):.3f}")
    dx = read_dx(sys.argv[4])
    pairs = []
    for l in open(sys.argv[3]):
        if l.startswith("SDOT"):
            p = [float(l[30:38]), float(l[38:46]), float(l[46:54])]
            s = sample(dx, p)
            if s is not None:
                pairs.append((float(l[81:88]), s))
    strong = [(q, s) for q, s in pairs if abs(q) > 0.5 and abs(s) > 0.5]
    agree = sum(1 for q, s in strong if (q > 0) == (s > 0))
    n = len(pairs)
    mq = sum(q for q, _ in pairs) / n
    ms = sum(s for _, s in pairs) / n
    cov = sum((q - mq) * (s - ms) for q, s in pairs)
    vq = sum((q - mq) ** 2 for q, _ in pairs)
    vs = sum((s - ms) ** 2 for _, s in pairs)
    def ranks(xs):
        order = sorted(range(len(xs)), key=lambda i: xs[i])
        r = [0] * len(xs)
        for k, i in enumerate(order):
            r[i] = k
        return r
    rq, rs = ranks([q for q, _ in pairs]), ranks([s for _, s in pairs])
    m = (n - 1) / 2.0
    rho = sum((a - m) * (b - m) for a, b in zip(rq, rs)) / sum((a - m) ** 2 for a in rq)
    print(f"dots inside the APBS map: {n}; same sign where both |values| > 0.5: {agree} of {len(strong)}"
          f" ({100.0 * agree / max(1, len(strong)):.1f} %); Pearson r = {cov / (vq * vs) ** 0.5:.3f};"
          f" Spearman rho = {rho:.3f}")


if __name__ == "__main__":
    main()
