#pragma once
// A memory block holding a given text, for readers under test.
#include <string>

#include "BAS/Files/blkMemBlock.h"

inline BAS::RCPtr<BAS::IBlock> TextBlock(const std::string& text)
{
    BAS::RCPtr<BAS::IBlock> block = BAS::CreateMemBlock(256);
    block->SetSize(static_cast<uint32_t>(text.size()));
    block->Write(0, text.data(), static_cast<uint32_t>(text.size()));
    return block;
}
