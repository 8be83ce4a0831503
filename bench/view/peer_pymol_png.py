# Peer figure for bench_view_picking's export: PyMOL (Debian package) saving its 1024x768 view of
# 4JSV as spheres to a PNG file without ray tracing, on the same software renderer. Run under a
# virtual display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" pymol -q -x -i -W 1024 -H 768 bench/view/peer_pymol_png.py
import os
import tempfile
import time

from pymol import cmd

# Run from the repository's root: PyMOL sets __file__ to its own module, not to this script.
path = os.path.join(os.environ.get("ZENTRIO_TESTDATA", "testdata"), "pdb", "4JSV.pdb.gz")
cmd.load(path, "m")
cmd.show_as("spheres")
cmd.orient()
cmd.refresh()
out = os.path.join(tempfile.gettempdir(), "pymol_peer_scene.png")
SAVES = 10
cmd.png(out, ray=0, quiet=1)  # warm-up
start = time.perf_counter()
for _ in range(SAVES):
    cmd.png(out, ray=0, quiet=1)
ms = (time.perf_counter() - start) * 1000 / SAVES
print("pymol png 1024x768 (ray=0): %.1f ms/save, %d bytes" % (ms, os.path.getsize(out)), flush=True)
os.remove(out)
cmd.quit()
