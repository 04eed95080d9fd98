/*
 * Lets the model runtime read a file out of an IBlock. ReadGrannyFile puts the block in a static
 * slot, and the two callbacks find it there, since they ignore the reader pointer they are given.
 */
#include "GFX/Render/reGrannyFileReader.h"

#include <algorithm>
#include <mutex>

#include "BAS/Core/crException.h"

namespace GFX {

namespace {

struct ReaderSlot {
    std::mutex lock;
    BAS::RCPtr<BAS::IBlock> pBlock;
};

ReaderSlot& TheSlot()
{
    static ReaderSlot s_slot;
    return s_slot;
}

// The bytes there are from the position, fewer at the end of the block.
granny_uint32 ReadCurrentBlock(granny_file_reader*, granny_uint32 uPosition, granny_uint32 uCount, void* pBuffer)
{
    BAS::IBlock* pBlock = TheSlot().pBlock.Get();
    if (!pBlock) return 0;
    const uint32_t uSize = pBlock->GetSize();
    if (uPosition >= uSize) return 0;
    const uint32_t uRead = std::min(uCount, uSize - uPosition);
    pBlock->Read(uPosition, pBuffer, uRead);
    return uRead;
}

void CloseCurrentBlock(granny_file_reader*) { TheSlot().pBlock = nullptr; }

} // namespace

granny_file* ReadGrannyFile(const BAS::RCPtr<BAS::IBlock>& pBlock)
{
    ReaderSlot& slot = TheSlot();
    // Held for the whole read. The callbacks run inside it and use the slot without locking, as
    // std::mutex cannot be taken twice by one thread.
    std::lock_guard guard(slot.lock);
    slot.pBlock = pBlock;
    granny_file_reader reader{ReadCurrentBlock, CloseCurrentBlock};
    try {
        return GrannyReadEntireFileFromReader(&reader);
    } catch (const BAS::Exception&) {
        // An exception can come before the runtime closes the reader, so the block is released
        // here.
        slot.pBlock = nullptr;
        return nullptr;
    }
}

void ResetGrannyReaderBlock()
{
    ReaderSlot& slot = TheSlot();
    std::lock_guard guard(slot.lock);
    slot.pBlock = nullptr;
}

} // namespace GFX
