#!/usr/bin/env python3
"""The include check against small source trees: the fixture beside this
file, and one tree per case of the table below."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parent.parent / "scripts" / "check-layers.py"


def check(root):
    """The check's exit status and output for the tree at root."""
    run = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return run.returncode, run.stdout


class LayerCheck(unittest.TestCase):
    def test_os_header_in_console_fails_naming_file_and_line(self):
        status, output = check(HERE / "os_header_in_console")
        self.assertEqual(status, 1)
        self.assertEqual(output.splitlines(),
                         ["console/record_source.cpp:5: console/ may not include <unistd.h>: "
                          "only platform/ uses operating-system headers"])

    def test_each_include_in_its_own_tree(self):
        cases = [
            # file, include line, whether the check accepts it
            ("console/a.cpp", "#include <cstring>", True),
            ("decimal/a.h", "#  include <bit>", True),
            ("console/a.cpp", "#include <string.h>", False),
            ("decimal/a.cpp", "#include <sys/types.h>", False),
            ("startup/a.cpp", "#include <signal.h>", False),
            ("runtime/a.cpp", "#include<windows.h>", False),
            ("platform/linux/a.cpp", "#include <sys/wait.h>", True),
            ("platform/win32/a.cpp", "#include <windows.h>", True),
            ("platform/a.h", "#include <fcntl.h>", True),
            ("tests/console/a.cpp", "#include <unistd.h>", True),
            ("bench/a.c", "#include <unistd.h>", True),
            ("console/a.cpp", '#include "platform/platform.h"', True),
            ("runtime/a.cpp", '#include "console/console_unit.h"', False),
            # An operating system's part uses the processors' folders, never
            # another system's; a processor's folder uses no system's.
            ("platform/win32/a.cpp", '#include "platform/x86/x87.h"', True),
            ("platform/linux/a.cpp", '#include "platform/win32/win32.h"', False),
            ("platform/x86/a.cpp", '#include "platform/linux/kernel.h"', False),
            ("platform/x86/a.cpp", '#include "platform/fp_flags.h"', True),
            # Only a program's main hands its main program to start-up.
            ("calculator/main.cpp", '#include "startup/program_entry.h"', True),
            ("calculator/quorlap.cpp", '#include "startup/program_entry.h"', False),
        ]
        for file, line, accepted in cases:
            with self.subTest(file=file, line=line), tempfile.TemporaryDirectory() as root:
                path = pathlib.Path(root, file)
                path.parent.mkdir(parents=True)
                path.write_text(line + "\n")
                status, output = check(root)
                self.assertEqual((status, output == ""), (0, True) if accepted else (1, False),
                                 output)


if __name__ == "__main__":
    unittest.main()
