/*
 * Checks the MD5 hash behind BAS::IHash in two ways: against the published RFC 1321 vectors and
 * against the md5sum program. Digest feeds a string in pieces through Update, then calls Finish
 * and reads the hex text, so the same input can be hashed under different splits. A hash object
 * must be finished before its digest is read, and reset before it takes a new message.
 */
#include "BAS/Core/crMD5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "tests/RunProgram.h"

namespace {

// uPiece must not be zero, or the loop would never advance. With 26 bytes and pieces of 7 the
// updates take 7, 7, 7 and 5 bytes; an empty input goes straight to Finish.
std::string Digest(const std::string& strInput, size_t uPiece)
{
    std::unique_ptr<BAS::IHash> pHash(BAS::CreateHash());
    const auto* pData = reinterpret_cast<const uint8_t*>(strInput.data());
    for (size_t uPos = 0; uPos < strInput.size(); uPos += uPiece) {
        size_t uTake = std::min(uPiece, strInput.size() - uPos);
        pHash->Update(pData + uPos, static_cast<uint32_t>(uTake));
    }
    pHash->Finish();
    return pHash->GetHexDigest();
}

struct Vector {
    const char* szInput;
    const char* szDigest;
};

constexpr Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, Rfc1321VectorsForAnySplitOfTheInput)
{
    for (const Vector& v : kRfc1321) {
        // Single bytes, pieces that do not divide the 64-byte block, exactly one block, and more
        // than the longest vector, so that it goes in at once.
        for (size_t uPiece : {size_t(1), size_t(7), size_t(64), size_t(1000)})
            EXPECT_EQ(Digest(v.szInput, uPiece), v.szDigest) << '"' << v.szInput << "\" in pieces of " << uPiece;
    }
}

TEST(MD5, DigestBytesMatchTheHexTextAndResetStartsAgain)
{
    std::unique_ptr<BAS::IHash> pHash(BAS::CreateHash());
    EXPECT_EQ(pHash->GetDigestSize(), 16u);
    pHash->Update(reinterpret_cast<const uint8_t*>("abc"), 3);
    pHash->Finish();
    const uint8_t* pDigest = pHash->GetDigest();
    EXPECT_EQ(pDigest[0], 0x90);
    EXPECT_EQ(pDigest[15], 0x72);
    EXPECT_EQ(std::strlen(pHash->GetHexDigest()), 32u);
    // After Reset nothing of "abc" may remain, so the result must be the plain digest of "a".
    pHash->Reset();
    pHash->Update(reinterpret_cast<const uint8_t*>("a"), 1);
    pHash->Finish();
    EXPECT_STREQ(pHash->GetHexDigest(), "0cc175b9c0f1b6a831c399e269772661");
}

// The text md5sum prints for the file's content.
std::string SystemDigest(const std::filesystem::path& file)
{
    const std::string strOutput = file.string() + ".md5";
    // Without a file argument md5sum reads standard input. On failure the empty result cannot
    // equal a 32-digit digest, so the calling test fails.
    if (RunProgram({"md5sum"}, file.string(), strOutput, "/dev/null") != 0)
        return {};
    std::ifstream in(strOutput);
    std::string strLine;
    std::getline(in, strLine);
    std::filesystem::remove(strOutput);
    return strLine.substr(0, 32);
}

// Every length over the padding boundaries of the first blocks.
TEST(MD5, RandomInputsOfEveryLengthAgreeWithMd5sum)
{
    // mkstemp replaces the six X in place, so strTemplate then holds the real file name.
    std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_md5_XXXXXX").string();
    int iFile = ::mkstemp(strTemplate.data());
    ASSERT_GE(iFile, 0);
    ::close(iFile);
    std::mt19937 random(1321);
    // The length field leaves 56 bytes of the last block for data and padding, so the lengths
    // around 55, 56, 64, 119, 120 and 128 matter most.
    for (size_t uLength = 0; uLength <= 200; ++uLength) {
        std::string strInput(uLength, '\0');
        for (char& c : strInput)
            c = static_cast<char>(random());
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before md5sum reads it.
        std::ofstream(strTemplate, std::ios::binary | std::ios::trunc) << strInput;
        EXPECT_EQ(Digest(strInput, 13), SystemDigest(strTemplate)) << "length " << uLength;
    }
    std::filesystem::remove(strTemplate);
}

} // namespace
