/*
 * Reads mesh data block by block against a count of the bytes left, and logs why a file is turned
 * down. The logging helpers return false, so a loader can report and fail in one return statement.
 */
#include "GFX/Render/reMeshFileReader.h"

#include <cstdarg>
#include <cstdio>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reLogCategories.h"

namespace GFX {

bool MeshFileReader::Read(void* pBuffer, uint64_t uBytes, const char* szBlock)
{
    // Compared in 64 bits before the size is narrowed for the stream, so an oversized request
    // cannot pass as a small one.
    if (uBytes > m_uLeft) return CutShort(szBlock);
    if (uBytes != 0 && !m_stream.Read(pBuffer, static_cast<uint32_t>(uBytes))) return CutShort(szBlock);
    m_uLeft -= static_cast<uint32_t>(uBytes);
    return true;
}

bool MeshFileReader::CutShort(const char* szBlock) const
{
    BAS_LOG_ERROR(g_catGFX, "Mesh file '%s' is cut short in its %s", m_strFile.c_str(), szBlock);
    return false;
}

bool MeshFileReader::Refuse(const char* szBlock, const char* szWhy) const
{
    BAS_LOG_ERROR(g_catGFX, "Mesh file '%s' is refused: its %s %s", m_strFile.c_str(), szBlock, szWhy);
    return false;
}

bool MeshHeaderError(const char* szFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, szFormat);
    // Longer messages are cut to 1023 characters and stay terminated.
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);
    BAS_LOG_ERROR(g_catGFX, "%s", szText);
    return false;
}

bool ReadWholeMeshFile(const char* szPath, std::vector<uint8_t>& bytes)
{
    if (!BAS::FSExists(szPath)) return false;
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, BAS::FS::omRead | BAS::FS::omShareRead);
    bytes.resize(pFile->GetSize());
    // An empty file skips the read and still returns true; the first block asked of it then fails
    // as cut short.
    if (!bytes.empty()) pFile->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
}

} // namespace GFX
