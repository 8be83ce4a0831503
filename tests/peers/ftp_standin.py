#!/usr/bin/python3
"""Local FTP stand-in of the PDB archive (pyftpdlib): anonymous, read-only, on 127.0.0.1.

Lays out pub/pdb/data/structures/divided/pdb/<2 middle characters>/pdb<id>.ent.gz in a temporary
directory from the entries of testdata/pdb (gzipped where they are not), plus a damaged entry 0bad
and an entry 0txt that holds no PDB text (an alignment of testdata/aln).
Prints "PORT <n>" on its first line and ends after --lifetime seconds or when standard input closes.
"""
import argparse
import gzip
import logging
import os
import shutil
import sys
import tempfile
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ARCHIVE = "pub/pdb/data/structures/divided/pdb"
NO_PDB_TEXT = "aln/globins4.sto"


def lay_out(root, testdata):
    pdb_dir = os.path.join(testdata, "pdb")

    def place(entry, data):
        directory = os.path.join(root, ARCHIVE, entry[1:3])
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "pdb%s.ent.gz" % entry), "wb") as out:
            out.write(data)

    for name in os.listdir(pdb_dir):
        lower = name.lower()
        with open(os.path.join(pdb_dir, name), "rb") as f:
            data = f.read()
        if lower.endswith(".pdb.gz"):
            place(lower[:-7], data)
        elif lower.endswith(".pdb"):
            place(lower[:-4], gzip.compress(data))
    place("0bad", b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03" + b"this is not deflate data" * 40)
    with open(os.path.join(testdata, NO_PDB_TEXT), "rb") as f:
        place("0txt", gzip.compress(f.read()))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--testdata", default=os.path.join(here, "..", "..", "testdata"))
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    root = tempfile.mkdtemp(prefix="ftp-standin-")
    try:
        lay_out(root, args.testdata)
        authorizer = DummyAuthorizer()
        authorizer.add_anonymous(root, perm="elr")
        handler = FTPHandler
        handler.authorizer = authorizer
        handler.passive_ports = None
        handler.masquerade_address = None
        server = FTPServer(("127.0.0.1", 0), handler)
        server.max_cons = 32

        # Serves in short rounds until the lifetime ends or the test closes standard input.
        deadline = time.time() + args.lifetime
        reader = threading.Thread(target=lambda: sys.stdin.read(), daemon=True)
        reader.start()
        print("PORT %d" % server.address[1], flush=True)
        while time.time() < deadline and reader.is_alive():
            server.serve_forever(timeout=0.1, blocking=False, handle_exit=False)
        server.close_all()
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
