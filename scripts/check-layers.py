#!/usr/bin/env python3
"""Fails on any #include that runs against the layer order.

The layers, bottom up, and what each may include besides itself. This table
is the one statement of the allowed directions; the CMake libraries follow
it and docs/architecture.md explains it. Of the headers in angle brackets,
every layer may use the C++ standard library's; the operating system's (and
the C library's own ".h" forms, which the operating system extends) belong
to platform/ alone.
"""
import pathlib
import re
import sys

MAY_INCLUDE = {
    "platform": {"platform"},
    "platform/linux": {"platform"},
    "platform/win32": {"platform"},
    "decimal": set(),
    "runtime": {"platform"},
    "console": {"decimal", "runtime", "platform"},
    "calculator": {"console"},
    # Of the calculator only the program's main names the main program.
    "startup": {"calculator", "console", "runtime", "platform"},
}

# The layers whose files may include operating-system headers.
OS_HEADER_LAYERS = {"platform", "platform/linux", "platform/win32"}

# The headers of the C++ standard library (C++20, and C++23's for when the
# standard moves on), the C library's among them in their <cname> form.
STANDARD_HEADERS = frozenset("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution expected filesystem
    flat_map flat_set format forward_list fstream functional future generator
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale
    map mdspan memory memory_resource mutex new numbers numeric optional ostream print
    queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
    source_location span spanstream sstream stack stacktrace stdexcept stdfloat stop_token
    streambuf string string_view strstream syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
    vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
    cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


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
            if not match:
                continue
            quoted, angled = match.groups()
            if quoted is not None and not allowed(source_layer, layer_of(quoted)):
                problems.append(f'{relative}:{number}: {source_layer}/ may not include "{quoted}"')
            elif (angled is not None and angled not in STANDARD_HEADERS
                  and source_layer not in OS_HEADER_LAYERS):
                problems.append(f"{relative}:{number}: {source_layer}/ may not include <{angled}>: "
                                "only platform/ uses operating-system headers")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent))
