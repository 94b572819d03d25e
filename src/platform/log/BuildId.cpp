/*
 * Reads the build id out of the program's own loaded image: walks the ELF note segments of the
 * first object dl_iterate_phdr reports and writes the GNU note's bytes as hex. The result is
 * worked out on the first call and kept for later ones.
 */
#include "platform/log/BuildId.h"

#include <cstdint>
#include <cstring>
#include <link.h>

namespace mecha {

const std::string& programBuildId() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto& out = *static_cast<std::string*>(data);
                // The first object is the program itself.
                for (int i = 0; i < info->dlpi_phnum && out.empty(); ++i) {
                    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                    if (ph.p_type != PT_NOTE) continue;
                    // p_vaddr is relative to where the object was loaded, so the load base is
                    // added.
                    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                    const char* end = p + ph.p_memsz;
                    while (p + sizeof(ElfW(Nhdr)) <= end) {
                        auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
                        const char* name = p + sizeof(ElfW(Nhdr));
                        // Name and descriptor are padded to 4 bytes: a size of 4 stays 4, 5 takes
                        // 8.
                        const char* desc = name + ((n->n_namesz + 3) & ~3u);
                        if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                            static const char* hex = "0123456789abcdef";
                            for (uint32_t k = 0; k < n->n_descsz; ++k) {
                                out += hex[uint8_t(desc[k]) >> 4];
                                out += hex[uint8_t(desc[k]) & 15];
                            }
                            // Leaves only the note loop; the filled string then ends the segment
                            // loop.
                            break;
                        }
                        p = desc + ((n->n_descsz + 3) & ~3u);
                    }
                }
                return 1;  // the program only
            },
            &found);
        // A program linked without a build id: its own compile time is the best we have.
        return found.empty() ? std::string("built ") + __DATE__ + " " + __TIME__ : found;
    }();
    return id;
}

}  // namespace mecha
