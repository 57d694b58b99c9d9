// Any bytes as a package: opening must never crash, and every file it admits must read within bounds.
#include "data/ZpackReader.h"
#include "data/ZpackWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zpack::Reader reader;
    if (!reader.openMemory(std::vector<uint8_t>(data, data + size)))
        return 0;
    const size_t count = reader.entries().size();
    uint64_t budget = 64u << 20; // honest packages may inflate large; keep one run quick
    for (size_t i = 0; i < count && i < 64; ++i) {
        std::unique_ptr<zpack::File> file = reader.openEntry(i);
        if (!file || file->size() > budget)
            continue;
        budget -= file->size();
        std::vector<uint8_t> out(file->size());
        file->read(out.data(), out.size());
        if (file->size() > 3 && file->seek(file->size() / 3)) {
            uint8_t small[7];
            file->read(small, sizeof small);
        }
        reader.hasFile(reader.names()[i]);
        // A rebuild takes entries over from a previous package, which may be damaged too.
        zpack::Writer writer;
        writer.addUnchanged(reader, reader.names()[i], out);
        std::vector<uint8_t> packed;
        reader.readPacked(i, packed);
    }
    return 0;
}
