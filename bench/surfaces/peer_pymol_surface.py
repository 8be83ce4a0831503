# Peer figure for bench_surface_road: PyMOL (Debian package) drawing the molecular surface of 4JSV at
# 1024x768 on the same software renderer, with and without its shaders, after the surface is built.
# The benchmark starts it under its own display; alone:
#   xvfb-run -a -s "-screen 0 1280x1024x24" pymol -q -x -i -W 1024 -H 768 bench/surfaces/peer_pymol_surface.py
import ctypes
import os
import time

from pymol import cmd

gl = ctypes.CDLL("libGL.so.1")
path = os.path.join(os.environ.get("ZENTRIO_TESTDATA", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testdata")), "pdb", "4JSV.pdb.gz")
cmd.load(path, "m")
cmd.show_as("surface")
cmd.orient()
FRAMES = 20
for shaders in (1, 0):
    cmd.set("use_shaders", shaders)
    for _ in range(3):  # warm-up: the surface and the shaders built
        cmd.turn("y", 3)
        cmd.refresh()
        gl.glFinish()
    start = time.perf_counter()
    for _ in range(FRAMES):
        cmd.turn("y", 3)
        cmd.refresh()
        gl.glFinish()
    ms = (time.perf_counter() - start) * 1000 / FRAMES
    print("pymol surface use_shaders=%d: %.1f ms/frame" % (shaders, ms), flush=True)
cmd.quit()
