#pragma once
// MD5 digests (RFC 1321) for the shader cache keys, the high-score
// submission and the scripts. A hash object is fed bytes and then finished;
// hashing more after Finish needs a Reset first.
#include <cstdint>

namespace BAS {

class IHash {
public:
    virtual ~IHash() = default;
    virtual void Reset() = 0;
    virtual void Update(const uint8_t* pData, uint32_t uSize) = 0;
    virtual void Finish() = 0;
    // Valid after Finish, until the next Reset.
    virtual const uint8_t* GetDigest() = 0;
    virtual uint32_t GetDigestSize() = 0;
    // 32 lowercase hexadecimal digits, two per digest byte.
    virtual const char* GetHexDigest() = 0;
};

class MD5Hash : public IHash {
public:
    MD5Hash() { Reset(); }

    void Reset() override;
    void Update(const uint8_t* pData, uint32_t uSize) override;
    void Finish() override;
    const uint8_t* GetDigest() override { return m_abDigest; }
    uint32_t GetDigestSize() override { return 16; }
    const char* GetHexDigest() override { return m_szHex; }

private:
    void Transform();

    uint8_t m_abDigest[16] = {};
    char m_szHex[33] = {};
    uint32_t m_auBitCount[2] = {}; // low word first
    uint32_t m_auState[4] = {};
    uint8_t m_abBlock[64] = {};
};

// A new hash object, ready for Update; the caller owns it.
IHash* CreateHash();

} // namespace BAS
