// The calculator's main: the platform's entry, then start-up with the
// calculator as the main program.
#include "calculator/quorlap.h"
#include "startup/program_entry.h"

QUORLAP_PROGRAM_ENTRY(quorlap::calculator::quorlap)
