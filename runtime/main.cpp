/*
 * Hands control straight to process_entry, which does not return.
 */
#include "runtime/process_entry.h"

int main() {
    quorlap::runtime::process_entry();
}
