// Bytes as the resource log's persisted form: a damaged stream is refused
// with the stream's exception and leaves the log as it was; one that reads
// is written again, and that form reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TOK/App/appResourceLog.h"
#include "tests/TOK/PersistBytes.h"

namespace {

std::string Written(TOK::ResourceLog& log)
{
    return SaveBytes([&](BAS::IPersistStream& s) { log.Persist(s); });
}

bool Read(TOK::ResourceLog& log, const std::string& bytes)
{
    try {
        LoadBytes(bytes, [&](BAS::IPersistStream& s) { log.Persist(s); });
        return true;
    } catch (const BAS::Persist::Exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20)) return 0;
    TOK::ResourceLog log;
    log.AddGlobal(5, 1, 9);
    const std::string before = Written(log);
    if (!Read(log, std::string(reinterpret_cast<const char*>(pData), uSize))) {
        if (Written(log) != before) __builtin_trap();
        return 0;
    }
    const std::string once = Written(log);
    TOK::ResourceLog again;
    if (!Read(again, once) || Written(again) != once) __builtin_trap();
    return 0;
}
