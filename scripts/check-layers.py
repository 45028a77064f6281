#!/usr/bin/env python3
"""Fails on any #include that runs against the layer order.

The layers, bottom up, and what each may include besides itself, are read
from cmake/layers.txt, the list the build adds its libraries from;
docs/architecture.md explains it. Every folder inside platform/ is a part
of that layer: a processor's (the folders cmake/processor.cmake names) or
an operating system's. Each part may include platform/'s shared headers and
the processors' folders, never another operating system's. Of the headers
in angle brackets, every layer may use the C++ standard library's; the
operating system's (and the C library's own ".h" forms, which the operating
system extends) belong to platform/ alone.
"""
import pathlib
import re
import sys

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent


def read_layers(path):
    """What each layer may include besides itself, from the build's list."""
    may_include = {}
    for line in path.read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            may_include[words[0]] = set(words[1:])
    return may_include


def read_processor_folders(path):
    """The processors' folders under platform/, as the build names them."""
    return set(re.findall(r"set\(QUORLAP_PROCESSOR_FOLDER\s+(\w+)\)", path.read_text()))


MAY_INCLUDE = read_layers(REPOSITORY / "cmake" / "layers.txt")
PROCESSOR_PARTS = {"platform/" + name
                   for name in read_processor_folders(REPOSITORY / "cmake" / "processor.cmake")}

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
    """The layer a repository path belongs to (a part of platform/ on its
    own), or None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) > 2 and parts[0] == "platform":
        return "platform/" + parts[1]
    if len(parts) > 1 and parts[0] in MAY_INCLUDE and parts[0] != PROGRAM_MAIN:
        return parts[0]
    return None


def top_layer(layer):
    return layer.split("/", 1)[0]


# A program's main.cpp, in the program's own folder, hands its main program
# to start-up: the one file of its layer that may include what this names.
PROGRAM_MAIN = "main.cpp"


def allowed(source_layer, target_layer, file_name=""):
    if target_layer == source_layer:
        return True
    if file_name == PROGRAM_MAIN and target_layer in MAY_INCLUDE.get(PROGRAM_MAIN, set()):
        return True
    if top_layer(source_layer) == "platform":
        # A part uses the shared headers and the processors' folders; the
        # shared headers and the processors' folders use no operating system's.
        return target_layer == "platform" or target_layer in PROCESSOR_PARTS
    return target_layer in MAY_INCLUDE[source_layer]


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
            if quoted is not None and not allowed(source_layer, layer_of(quoted), path.name):
                problems.append(f'{relative}:{number}: {source_layer}/ may not include "{quoted}"')
            elif (angled is not None and angled not in STANDARD_HEADERS
                  and top_layer(source_layer) != "platform"):
                problems.append(f"{relative}:{number}: {source_layer}/ may not include <{angled}>: "
                                "only platform/ uses operating-system headers")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent))
