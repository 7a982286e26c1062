#include "FuzzEntries.h"

#include <cstddef>
#include <cstdint>

// Built once per target, with PAGEWHIRL_FUZZ_TARGET naming its entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString target = QStringLiteral(PAGEWHIRL_FUZZ_TARGET);
    runFuzzEntry(target, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
