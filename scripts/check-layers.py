#!/usr/bin/env python3
"""Fails on any #include that runs against the layer order.

The layers, bottom up, and what each may include besides itself. This table
is the one statement of the allowed directions; the CMake libraries follow
it and docs/architecture.md explains it.
"""
import pathlib
import re
import sys

MAY_INCLUDE = {
    "platform": {"platform"},
    "platform/posix": {"platform"},
    "platform/win32": {"platform"},
    "decimal": set(),
    "runtime": {"platform"},
    "console": {"decimal", "runtime", "platform"},
    "calculator": {"console"},
    # The calculator is named by declaration only (startup/main_program.h).
    "startup": {"console", "runtime", "platform"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The most specific layer a repository path belongs to, or None."""
    parts = pathlib.PurePosixPath(path).parts
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if len(parts) > depth and name in MAY_INCLUDE:
            return name
    return None


def allowed(source_layer, target_layer):
    # A platform implementation may use the shared platform headers, never
    # the other implementation's: no table entry names a sublayer.
    return target_layer == source_layer or target_layer in MAY_INCLUDE[source_layer]


def main(root):
    root = pathlib.Path(root)
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp", ".c"} or "build" in path.relative_to(root).parts:
            continue
        relative = path.relative_to(root).as_posix()
        source_layer = layer_of(relative)
        if source_layer is None:
            continue  # tests, benchmarks and tools may use any layer
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if match and not allowed(source_layer, layer_of(match.group(1))):
                problems.append(f"{relative}:{number}: {source_layer}/ may not include "
                                f'"{match.group(1)}"')
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent))
