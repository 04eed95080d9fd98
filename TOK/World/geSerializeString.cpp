/*
 * One routine serves both directions: the stream's mode decides whether the text is written out or
 * replaced, and a key goes through a temporary text and that same routine.
 */
#include "TOK/World/geSerializeString.h"

#include <algorithm>

#include "BAS/Files/psPersistStream.h"

namespace TOK {

void SerializeString(BAS::IPersistStream& stream, std::string& strText)
{
    // When reading, the current size is a mere placeholder that Persist replaces with the stored
    // length.
    uint32_t uLength = static_cast<uint32_t>(strText.size());
    stream.Persist(uLength);
    if (stream.IsWriting()) {
        stream.PersistBytes(strText.data(), uLength);
        return;
    }
    constexpr uint32_t kPiece = 4096;
    std::string strRead;
    // A length of 5000 arrives as 4096 and then 904 bytes; the text is resized before each read so
    // that its target exists.
    for (uint32_t uDone = 0; uDone < uLength;) {
        uint32_t uCount = std::min(kPiece, uLength - uDone);
        strRead.resize(uDone + uCount);
        stream.PersistBytes(strRead.data() + uDone, uCount);
        uDone += uCount;
    }
    strText.assign(strRead.c_str());
}

void SerializeStringKey(BAS::IPersistStream& stream, BAS::StringKey& key)
{
    std::string strText = key.c_str();
    SerializeString(stream, strText);
    if (!stream.IsWriting()) key = BAS::StringKey(strText.c_str());
}

} // namespace TOK
