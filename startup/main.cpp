// The program's main: the platform's entry, then start-up.
#include "platform/platform.h"
#include "startup/process_entry.h"

int main(int argc, char** argv) {
    quorlap::platform::enter_process(argc, argv, quorlap::startup::process_entry);
}
