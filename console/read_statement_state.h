// The state a read statement keeps from its first call to its last, and
// the three steps that act on it: the statement start, one value for each
// element, and the statement end. The read side's counterpart of
// RecordWriter, except that it lives from statement to statement: the last
// value's text stays for the next repetition of it.
#pragma once

#include "console/console_unit.h"
#include "console/value_scanner.h"

namespace quorlap::console {

class ReadStatement {
public:
    // read_begin: nothing executes until the first item or the end.
    void begin() { first_item_pending_ = true; }
    bool first_item_pending() const { return first_item_pending_; }

    // The statement kind READ, the unit, the prompt's line end and a fresh
    // list state.
    void start();

    // One value for the element, unless a slash has ended the input.
    void read_element(float* element);

    // Discards the rest of the record unless its end is already consumed.
    void end();

private:
    ListState list_;
    ConsoleUnit* unit_ = nullptr;
    bool first_item_pending_ = false;
};

} // namespace quorlap::console
