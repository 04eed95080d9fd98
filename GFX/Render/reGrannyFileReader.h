#pragma once
// Model files reach the runtime through one process-wide current block: the
// reader's callbacks read from it and release it when the runtime closes the
// reader. Files are thus read one at a time, meshes and animations alike.
#include "BAS/Core/crRefCount.h"
#include "BAS/Files/blk.h"
#include "Platform/Models/Granny.h"

namespace GFX {

// The whole file of the block; null when the block cannot be read or the runtime refuses it.
granny_file* ReadGrannyFile(const BAS::RCPtr<BAS::IBlock>& pBlock);

// For tests: drops the current block, if a reader left one.
void ResetGrannyReaderBlock();

} // namespace GFX
