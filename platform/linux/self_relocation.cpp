// Relocation without a loader: the image holds only relative relocations
// (linked -z now, with no library and no symbol to bind), in the RELA
// table and, where the linker packed them, the RELR bitmap.
#include "platform/linux/self_relocation.h"

#include "platform/failed_check.h"
#include "platform/linux/kernel.h"
#include "platform/platform.h"

// The linker defines the dynamic section's start; the code reaches it
// relative to itself, so its address here is where it lies in this run.
extern "C" const Elf64_Dyn _DYNAMIC[] __attribute__((visibility("hidden")));

namespace quorlap::platform::start_up {

namespace {

constexpr long relr = 36, relr_size = 35; // DT_RELR, DT_RELRSZ

// Nothing may be read through an address in the data before this is done,
// the report's text included: a string's address is relative to the code.
[[noreturn]] __attribute__((no_stack_protector)) void refuse(const char* text, std::size_t size) {
    kernel::write(standard_error, text, size);
    kernel::exit_group(failed_check_status);
}

} // namespace

__attribute__((no_stack_protector)) std::uintptr_t relocate_self(const ImageHeaders& image) {
    std::uintptr_t base = 0;
    for (std::size_t at = 0; at < image.count; ++at) {
        if (image.headers[at].p_type == PT_DYNAMIC) {
            base = reinterpret_cast<std::uintptr_t>(_DYNAMIC) - image.headers[at].p_vaddr;
        }
    }
    std::uintptr_t rela = 0, rela_size = 0, rela_entry = sizeof(Elf64_Rela);
    std::uintptr_t packed = 0, packed_size = 0;
    for (const Elf64_Dyn* entry = _DYNAMIC; entry->d_tag != DT_NULL; ++entry) {
        const auto value = static_cast<std::uintptr_t>(entry->d_un.d_val);
        switch (entry->d_tag) {
        case DT_RELA:
            rela = base + value;
            break;
        case DT_RELASZ:
            rela_size = value;
            break;
        case DT_RELAENT:
            rela_entry = value;
            break;
        case relr:
            packed = base + value;
            break;
        case relr_size:
            packed_size = value;
            break;
        default:
            break;
        }
    }
    for (std::uintptr_t at = rela; at < rela + rela_size; at += rela_entry) {
        const auto* relocation = reinterpret_cast<const Elf64_Rela*>(at);
        if (ELF64_R_TYPE(relocation->r_info) != kernel::arch::relative_relocation) {
            static constexpr char text[] = "quorlap: a relocation only a loader applies\n";
            refuse(text, sizeof text - 1);
        }
        *reinterpret_cast<std::uintptr_t*>(base + relocation->r_offset) =
            base + static_cast<std::uintptr_t>(relocation->r_addend);
    }
    // RELR: an address, then bitmaps of the 63 words after the last one.
    std::uintptr_t* place = nullptr;
    for (std::uintptr_t at = packed; at < packed + packed_size; at += sizeof(std::uintptr_t)) {
        const std::uintptr_t word = *reinterpret_cast<const std::uintptr_t*>(at);
        if ((word & 1) == 0) {
            place = reinterpret_cast<std::uintptr_t*>(base + word);
            *place++ += base;
            continue;
        }
        for (std::uintptr_t bits = word >> 1, index = 0; bits != 0; bits >>= 1, ++index) {
            if ((bits & 1) != 0) place[index] += base;
        }
        place += 8 * sizeof(std::uintptr_t) - 1;
    }
    return base;
}

__attribute__((no_stack_protector)) void protect_relocated_data(const ImageHeaders& image,
                                                                std::uintptr_t base) {
    for (std::size_t at = 0; at < image.count; ++at) {
        const Elf64_Phdr& header = image.headers[at];
        if (header.p_type != PT_GNU_RELRO) continue;
        // Whole pages only: the one where the range ends may hold data
        // that stays writable.
        const std::uintptr_t mask = ~(image.page_size - 1);
        const std::uintptr_t start = (base + header.p_vaddr) & mask;
        const std::uintptr_t end = (base + header.p_vaddr + header.p_memsz) & mask;
        constexpr long read_only = 0x1; // PROT_READ
        if (end > start) {
            kernel::system_call(__NR_mprotect, static_cast<long>(start),
                                static_cast<long>(end - start), read_only);
        }
    }
}

} // namespace quorlap::platform::start_up
