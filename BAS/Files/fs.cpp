#include "BAS/Files/fs.h"

namespace BAS::FS {

// Function statics, so file systems built by other static initialisers can
// use the keys too.
const StringKey& KeyOSPath()
{
    static const StringKey key("OSPath");
    return key;
}

const StringKey& KeyCreationTime()
{
    static const StringKey key("CreationTime");
    return key;
}

const StringKey& KeyModificationTime()
{
    static const StringKey key("ModificationTime");
    return key;
}

} // namespace BAS::FS
