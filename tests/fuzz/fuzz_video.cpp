// Bytes as a video file: opened, 50 frames decoded into planes of the sizes
// the file states, with jumps. Inputs whose first byte is odd are laid over
// a valid clip (made once with FFmpeg's encoder) from the offset their next
// two bytes give, so the decoder is reached as well as the demuxer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Clock/TickCount.h"
#include "Platform/Video/Video.h"
#include "tests/Platform/Video/TestClip.h"

namespace {

std::string g_strFile;
std::vector<uint8_t> g_base;

uint32_t g_uTick = 0;
uint32_t FakeTick() { return g_uTick; }

void Decode(BinkVideo* pVideo)
{
    BinkFrameBuffers info;
    BinkGetFrameBuffersInfo(pVideo, &info);
    std::vector<uint8_t> y(size_t(info.uYWidth) * info.uYHeight), c(size_t(info.uCWidth) * info.uCHeight * 2);
    for (BinkFrameBuffer& b : info.buffers) {
        b.y = {true, y.data(), info.uYWidth};
        b.cr = {true, c.data(), info.uCWidth};
        b.cb = {true, c.data() + c.size() / 2, info.uCWidth};
    }
    BinkRegisterFrameBuffers(pVideo, &info);
    BinkRect rects[BINK_MAX_RECTS];
    for (uint32_t i = 0; i < 50; ++i) {
        g_uTick += 40;
        if (!BinkWait(pVideo))
            BinkDoFrame(pVideo);
        BinkGetRects(pVideo, 0, rects);
        if (i % 17 == 16)
            BinkGoto(pVideo, i / 3, 0);
        else
            BinkNextFrame(pVideo);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Platform::SetTickSource(FakeTick);
    g_strFile = "/tmp/fuzz_video_" + std::to_string(::getpid()) + ".mkv";
    TestClip::Write(g_strFile, {.iWidth = 18, .iHeight = 10, .iFrames = 6, .bSound = true});
    std::ifstream in(g_strFile, std::ios::binary);
    g_base.assign(std::istreambuf_iterator<char>(in), {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    std::vector<uint8_t> file(pData, pData + uSize);
    if (uSize >= 3 && (pData[0] & 1) && !g_base.empty()) {
        file = g_base;
        const size_t uAt = (size_t(pData[1]) << 8 | pData[2]) % file.size();
        for (size_t i = 3; i < uSize && uAt + i - 3 < file.size(); ++i)
            file[uAt + i - 3] = pData[i];
    }
    std::ofstream(g_strFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (BinkVideo* pVideo = BinkOpen(g_strFile.c_str(), BINK_OPEN_CALLER_BUFFERS)) {
        Decode(pVideo);
        BinkClose(pVideo);
    }
    return 0;
}
