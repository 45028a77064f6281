// The release program is position independent and has no loader: at entry
// it applies its own relative relocations, then makes what they wrote
// read-only. Both run before anything reads an address from the data, so
// they use nothing but their arguments, the stack and the image's own
// dynamic section, found relative to the code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <linux/elf.h>

namespace quorlap::platform::start_up {

// The program headers, as the kernel names them in the auxiliary vector
// (AT_PHDR, AT_PHNUM), and its page size (AT_PAGESZ).
struct ImageHeaders {
    const Elf64_Phdr* headers;
    std::size_t count;
    std::uintptr_t page_size;
};

// Adds the distance from the address the program was linked at to each
// place its relative relocations name; returns that distance.
std::uintptr_t relocate_self(const ImageHeaders& image);

// Makes the pages of the PT_GNU_RELRO range read-only.
void protect_relocated_data(const ImageHeaders& image, std::uintptr_t base);

} // namespace quorlap::platform::start_up
