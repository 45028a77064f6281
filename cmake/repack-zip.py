#!/usr/bin/env python3
"""repack-zip.py ZIP EPOCH TREE TOP

Writes ZIP again from the files under TREE, each under the folder TOP, with
nothing of the builder in it: the entries in sorted order (each folder before what it holds), a folder entry
for every folder, modes 0755 for folders and programs and 0644 for the rest,
every time EPOCH, and no extra field but the exact modification time (the
uid/gid field that the archive library writes is left out).
"""

import os
import stat
import struct
import sys
import time
import zipfile

MS_DOS_DIRECTORY = 0x10
UNIX = 3


def sort_key(name):
    return name.rstrip("/").split("/")


def main():
    path, epoch, tree, top = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    entries = {top + "/": (b"", True)}
    for folder, folders, files in os.walk(tree):
        inside = os.path.relpath(folder, tree)
        for name in folders:
            entries[os.path.normpath(os.path.join(top, inside, name)) + "/"] = (b"", True)
        for name in files:
            file = os.path.join(folder, name)
            with open(file, "rb") as data:
                executable = os.stat(file).st_mode & 0o111
                entries[os.path.normpath(os.path.join(top, inside, name))] = (data.read(), bool(executable))
    for name in list(entries):
        parts = name.rstrip("/").split("/")
        for depth in range(1, len(parts)):
            entries.setdefault("/".join(parts[:depth]) + "/", (b"", True))

    # The DOS time has two-second steps; the extended time field keeps the
    # exact second, in the local header and the central directory alike.
    date_time = time.gmtime(epoch)[:6]
    extended_time = struct.pack("<HHBl", 0x5455, 5, 1, epoch)
    repacked = path + ".repack"
    with zipfile.ZipFile(repacked, "w") as new:
        for name in sorted(entries, key=sort_key):
            data, executable = entries[name]
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = UNIX
            info.extra = extended_time
            if name.endswith("/"):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | MS_DOS_DIRECTORY
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, data, compresslevel=9)
    os.replace(repacked, path)


if __name__ == "__main__":
    main()
