// A console file that reads standard input itself, around the platform.
#include "console/record_reader.h"

#include <cstddef>
#include <unistd.h>
