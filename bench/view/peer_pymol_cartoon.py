# Peer figure for bench_backbone_frame: PyMOL (Debian package) drawing 4JSV as a cartoon at
# 1024x768 on the same software renderer, with and without its shaders. Run under a virtual display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" pymol -q -x -i -W 1024 -H 768 bench/view/peer_pymol_cartoon.py
import ctypes
import os
import resource
import time

from pymol import cmd

gl = ctypes.CDLL("libGL.so.1")
# Run from the repository's root: PyMOL sets __file__ to its own module, not to this script.
path = os.path.join(os.environ.get("ZENTRIO_TESTDATA", "testdata"), "pdb", "4JSV.pdb.gz")
cmd.load(path, "m")
cmd.show_as("cartoon")
cmd.orient()
FRAMES = 30
for shaders in (1, 0):
    cmd.set("use_shaders", shaders)
    for _ in range(3):  # warm-up: geometry and shaders built
        cmd.turn("y", 3)
        cmd.refresh()
        gl.glFinish()
    start = time.perf_counter()
    usage = resource.getrusage(resource.RUSAGE_SELF)
    for _ in range(FRAMES):
        cmd.turn("y", 3)
        cmd.refresh()
        gl.glFinish()
    ms = (time.perf_counter() - start) * 1000 / FRAMES
    after = resource.getrusage(resource.RUSAGE_SELF)
    cpu = ((after.ru_utime + after.ru_stime) - (usage.ru_utime + usage.ru_stime)) * 1000 / FRAMES
    print("pymol cartoon use_shaders=%d: %.1f ms/frame, process cpu %.1f ms/frame (%d residues)"
          % (shaders, ms, cpu, cmd.count_atoms("m and name CA")), flush=True)
cmd.quit()
