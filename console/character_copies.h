// The statement's own copies of its character items, so the caller's text
// may change after the item call without effect.
#pragma once

namespace quorlap::console {

// A copy of length characters (4 bytes for an empty text) in storage owned
// by the statement; nullptr when the storage cannot be had.
char* add_character_copy(const char* text, int length);

// Releases every copy made since the last release.
void release_character_copies();

// Also hands back the storage kept between statements.
void release_character_storage();

} // namespace quorlap::console
