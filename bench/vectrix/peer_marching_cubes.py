#!/usr/bin/python3
# Peer figure for the marching-cubes benchmark: scikit-image's marching_cubes on the same 200^3
# lattice, written by bench_vectrix_marching_cubes with VECTRIX_FIELD_DUMP=<file>.
# Usage: /usr/bin/python3 peer_marching_cubes.py <file>   (needs python3-skimage)
import sys
import time

import numpy as np
from skimage import measure

n = 201
values = np.fromfile(sys.argv[1], dtype=np.float32).reshape((n, n, n))
step = 50.0 / 200
best = None
for _ in range(5):
    start = time.perf_counter()
    verts, faces, normals, _ = measure.marching_cubes(values, level=0.0, spacing=(step, step, step))
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"skimage.measure.marching_cubes 200^3: {best * 1000:.1f} ms, {len(faces)} triangles, "
      f"{best * 1e9 / n**3:.1f} ns per lattice point")
