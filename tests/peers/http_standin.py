#!/usr/bin/python3
"""Local HTTP stand-in of the alignment and modelling server and of the PDB archive's HTTPS tree.

Listens on 127.0.0.1 (a free port, printed as "PORT <n>" on the first line of standard output) and
ends by itself after --lifetime seconds or when its standard input closes.

Server role: POST to the CE and Marlind scripts checks the multipart body field by field against the
form the program must send and answers like the real server ("Filename: <list>" or "Error: ...").
The PDB identifier of the first structure picks the answer, so each failure can be asked for:
  1ubq ok (CE: 1UBQ A with 3AL1 B; Marlind: two structures)   err1 an "Error:" line
  garb a reply without Filename or Error    e404 status 404    stal a reply that stalls
  list names a missing result list          s404 a list naming a missing structure
  evil a Filename that is no plain name     bads a structure whose size line is garbage
  huge a two-atom structure whose size line claims 999999999 bytes
  none a result list that names no structure
  endl a reply that never ends              endf a list naming a structure that never ends
  cutl a result list cut short              cuts, cuta a list naming a structure or an alignment
                                            that is cut short
GET of the get-data script (/cgi-bin/getfile?NAME&text/plain&print_size=1) serves the result lists
and alignments of tests/peers/data and the PDB entries of testdata/pdb, each after a size line.
A name "cut-NAME" serves NAME's reply with 1000 bytes fewer than its Content-Length promises and
closes; a name "endless-NAME" sends data until the client stops reading or --endless-bytes went out
(a reply that never ends, with a bound, so that a client without a cap of its own still ends).
GET /bytes/<n> serves a reply of exactly n bytes (at most 16 MiB).

Archive role: GET /pdb/<2 middle characters>/pdb<id>.ent.gz serves testdata/pdb/<id>.pdb[.gz]
gzipped; id 0bad is a damaged gzip stream, id 0stl stalls after a few bytes, id 0txt holds no PDB
text (an alignment of testdata/aln).
"""
import argparse
import gzip
import http.server
import os
import socketserver
import sys
import threading
import time
import urllib.parse

TWO_ATOMS = ("ATOM      1  N   GLY A   1      -6.778  -0.295   2.102  1.00  0.00           N\n"
             "ATOM      2  CA  GLY A   1      -5.493  -0.961   2.298  1.00  0.00           C\n")
DELIMITER = b"-----------------------------7d21a41a10238"
CE_FIELDS = [("PDB_ID1", False), ("PDBCHAIN1", False), ("UPLOAD_PDBFILE1", True), ("PDB_ID2", False),
             ("PDBCHAIN2", False), ("UPLOAD_PDBFILE2", True), ("OnlyFilename", False), ("B1", False)]
MARLIND_FIELDS = [("PDB_ID", False), ("PDBCHAIN", False), ("UPLOAD_PDBFILE", True), ("AlignFormat", False),
                  ("FILEALIGN", False), ("UPLOAD_FILEALIGN", True), ("SATemperature", False),
                  ("SAMaxSteps", False), ("OnlyFilename", False), ("B1", False)]


def parse_form(body, fields):
    """The values of the form's fields in order, or raises ValueError naming what is wrong."""
    values = {}
    rest = body
    for name, is_file in fields:
        head = DELIMITER + b"\r\nContent-Disposition: form-data; name=\"" + name.encode() + b"\""
        if not rest.startswith(head):
            raise ValueError("field %s expected" % name)
        rest = rest[len(head):]
        if is_file:
            if not rest.startswith(b"; filename=\""):
                raise ValueError("file field %s without filename" % name)
            end = rest.index(b"\"\r\n", len(b"; filename=\""))
            values[name + ":filename"] = rest[len(b"; filename=\""):end].decode("latin-1")
            rest = rest[end + 3:]
            content_type = b"Content-Type: application/octet-stream\r\n\r\n"
            if not rest.startswith(content_type):
                raise ValueError("file field %s without content type" % name)
            rest = rest[len(content_type):]
        else:
            if not rest.startswith(b"\r\n\r\n"):
                raise ValueError("field %s without blank line" % name)
            rest = rest[4:]
        end = rest.find(b"\r\n" + DELIMITER)
        if end < 0:
            raise ValueError("field %s not closed" % name)
        values[name] = rest[:end].decode("latin-1")
        rest = rest[end + 2:]
    if rest != DELIMITER + b"--\r\n":
        raise ValueError("body not closed by the final delimiter")
    if values.get("OnlyFilename") != "1" or values.get("B1") != "Process":
        raise ValueError("OnlyFilename or B1 wrong")
    return values


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        if self.server.log:
            sys.stderr.write("standin: " + (args[0] % args[1:]) + "\n")

    def reply(self, status, body, content_type="text/plain"):
        if isinstance(body, str):
            body = body.encode("latin-1")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def reply_cut_short(self, body, missing=1000):
        """Promises missing bytes more than it sends, then closes the connection."""
        body = body.encode("latin-1")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body) + missing))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def reply_endless(self):
        """Sends without end (no Content-Length) until the client closes or the stand-in stops."""
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        chunk = b"REMARK 999 A REPLY THAT NEVER ENDS                                              \n" * 800
        sent = 0
        try:
            while not self.server.stopping.is_set() and sent < self.server.endless_bytes:
                self.wfile.write(chunk[:self.server.endless_bytes - sent])
                sent += len(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def stall(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.flush()
        # The test that cancels the stalled transfer waits for this file, not for a guessed time.
        if self.server.stall_marker:
            open(self.server.stall_marker, "w").close()
        deadline = time.time() + self.server.stall_seconds
        while time.time() < deadline and not self.server.stopping.is_set():
            time.sleep(0.05)

    # ---- server role ----
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        path = urllib.parse.urlsplit(self.path).path
        if path == self.server.ce_path:
            fields, id_field, kind = CE_FIELDS, "PDB_ID1", "ce"
        elif path == self.server.marlind_path:
            fields, id_field, kind = MARLIND_FIELDS, "PDB_ID", "marlind"
        else:
            return self.reply(404, "no such script")
        # Where the test asked for a record, every body that arrives is kept, a malformed one too: the
        # test can tell that nothing was sent. Without one nothing is written, so no test leaves files
        # outside its own folder.
        if self.server.record_dir:
            with open(os.path.join(self.server.record_dir, kind + ".body"), "wb") as out:
                out.write(body)
        if not self.headers.get("Content-Type", "").startswith("multipart/form-data"):
            return self.reply(200, "Error: not a multipart form\n")
        try:
            values = parse_form(body, fields)
        except ValueError as error:
            return self.reply(200, "Error: malformed request: %s\n" % error)
        case = values.get(id_field, "").lower()
        if case == "1ubq":
            return self.reply(200, "<html>\r\nResult ready\r\nFilename: %s_ok.list\r\n</html>\r\n" % kind)
        if case == "err1":
            return self.reply(200, "Filename: ce_ok.list\r\nError: No such chain in 1XYZ\r\n")
        if case == "garb":
            return self.reply(200, "\x00\x01 garbage <<>> no result here\n")
        if case == "e404":
            return self.reply(404, "not found")
        if case == "stal":
            return self.stall()
        if case == "list":
            return self.reply(200, "Filename: missing.list\n")
        if case == "s404":
            return self.reply(200, "Filename: structure_404.list\n")
        if case == "evil":
            return self.reply(200, "Filename: ../x.list&print_size=0\n")
        if case == "bads":
            return self.reply(200, "Filename: bad_size.list\n")
        if case == "huge":
            return self.reply(200, "Filename: huge_size.list\n")
        if case == "none":
            return self.reply(200, "Filename: no_structure.list\n")
        if case == "endl":
            return self.reply_endless()
        if case == "endf":
            return self.reply(200, "Filename: endless_structure.list\n")
        if case == "cutl":
            return self.reply(200, "Filename: cut-ce_ok.list\n")
        if case == "cuts":
            return self.reply(200, "Filename: cut_structure.list\n")
        if case == "cuta":
            return self.reply(200, "Filename: cut_alignment.list\n")
        return self.reply(200, "Error: Unknown PDB identifier %s\n" % case)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path == self.server.data_path:
            return self.get_data(parts.query)
        if parts.path.startswith("/pdb/"):
            return self.get_entry(parts.path[len("/pdb/"):])
        if parts.path.startswith("/bytes/"):
            size = parts.path[len("/bytes/"):]
            if size.isdigit() and int(size) <= 16 << 20:
                return self.reply(200, b"x" * int(size))
        return self.reply(404, "not found")

    def get_data(self, query):
        items = query.split("&")
        if len(items) != 3 or items[1] != "text/plain" or items[2] != "print_size=1":
            return self.reply(400, "bad query")
        name = items[0]
        if "/" in name or name.startswith("."):
            return self.reply(403, "refused")
        if name.startswith("endless-"):
            return self.reply_endless()
        cut = name.startswith("cut-")
        if cut:
            name = name[len("cut-"):]
        if name == "badsize.pdb":
            return self.reply(200, "garbage\n" + self.read_entry_text("1ubq"))
        if name == "hugesize.pdb":
            return self.reply(200, "999999999\n" + TWO_ATOMS)
        content = None
        local = os.path.join(self.server.peers_data, name)
        if os.path.isfile(local):
            with open(local, "rb") as f:
                content = f.read().decode("latin-1")
        elif name.endswith(".pdb"):
            content = self.read_entry_text(name[:-4])
        if content is None:
            return self.reply(404, "no such file")
        if cut:
            return self.reply_cut_short("%d\n%s" % (len(content), content))
        return self.reply(200, "%d\n%s" % (len(content), content))

    def read_entry_text(self, stem):
        for candidate in os.listdir(self.server.pdb_dir):
            lower = candidate.lower()
            path = os.path.join(self.server.pdb_dir, candidate)
            if lower == stem.lower() + ".pdb":
                with open(path, "rb") as f:
                    return f.read().decode("latin-1")
            if lower == stem.lower() + ".pdb.gz":
                with gzip.open(path, "rb") as f:
                    return f.read().decode("latin-1")
        return None

    # ---- archive role ----
    def get_entry(self, rest):
        pieces = rest.split("/")
        if len(pieces) != 2 or not pieces[1].startswith("pdb") or not pieces[1].endswith(".ent.gz"):
            return self.reply(404, "not found")
        entry = pieces[1][3:-len(".ent.gz")]
        if len(entry) != 4 or pieces[0] != entry[1:3]:
            return self.reply(404, "not found")
        if entry == "0bad":
            return self.reply(200, b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03" + b"this is not deflate data" * 40,
                              "application/octet-stream")
        if entry == "0stl":
            return self.stall()
        if entry == "0txt":
            with open(self.server.no_pdb_text, "rb") as f:
                return self.reply(200, gzip.compress(f.read()), "application/octet-stream")
        for candidate in os.listdir(self.server.pdb_dir):
            path = os.path.join(self.server.pdb_dir, candidate)
            if candidate.lower() == entry + ".pdb.gz":
                with open(path, "rb") as f:
                    return self.reply(200, f.read(), "application/octet-stream")
            if candidate.lower() == entry + ".pdb":
                with open(path, "rb") as f:
                    return self.reply(200, gzip.compress(f.read()), "application/octet-stream")
        return self.reply(404, "not found")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--testdata", default=os.path.join(here, "..", "..", "testdata"))
    parser.add_argument("--record", default=None,
                        help="directory where the last request bodies are kept, and the file 'stalled' is made "
                             "once a stalling reply has sent its headers")
    parser.add_argument("--lifetime", type=float, default=300)
    parser.add_argument("--stall", type=float, default=30, help="seconds a stalled reply lasts")
    parser.add_argument("--endless-bytes", type=int, default=64 << 20, help="the most a reply that never ends sends")
    parser.add_argument("--log", action="store_true")
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.ce_path = "/cgi-bin/programs/zentrio/cce.pl"
    server.marlind_path = "/cgi-bin/programs/qarn/marlind.pl"
    server.data_path = "/cgi-bin/getfile"
    server.peers_data = os.path.join(here, "data")
    server.pdb_dir = os.path.join(args.testdata, "pdb")
    server.no_pdb_text = os.path.join(args.testdata, "aln", "globins4.sto")
    server.record_dir = args.record
    server.stall_marker = os.path.join(args.record, "stalled") if args.record else None
    server.stall_seconds = args.stall
    server.endless_bytes = args.endless_bytes
    server.log = args.log
    server.stopping = threading.Event()

    def stop_when_done():
        # Ends at the lifetime's end or when the test that started it closes standard input.
        deadline = time.time() + args.lifetime
        reader = threading.Thread(target=lambda: sys.stdin.read(), daemon=True)
        reader.start()
        while time.time() < deadline and reader.is_alive():
            time.sleep(0.1)
        server.stopping.set()
        server.shutdown()

    threading.Thread(target=stop_when_done, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever(poll_interval=0.1)


if __name__ == "__main__":
    main()
