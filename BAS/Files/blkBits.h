#pragma once
// Bit packing of the page codecs: most significant bit first, both for the
// order of bits in a byte and for the bits of a field.
//
// The reader keeps up to 64 bits left-aligned in an accumulator. Past the end
// of the stream it feeds zero bits and counts them, so decoders never read
// outside their input and can tell afterwards whether they ran past its end.
#include <cstdint>
#include <cstring>

namespace BAS {

class MsbBitReader {
public:
    MsbBitReader(const uint8_t* pData, uint32_t uLength)
        : m_pNext(pData), m_pEnd(pData + uLength)
    {
        Refill();
    }

    // Afterwards at least 56 bits are held (zero bits past the end).
    void Refill()
    {
        if (m_pEnd - m_pNext >= 8) {
            uint64_t uWord;
            std::memcpy(&uWord, m_pNext, 8);
            // The bytes beyond those counted are the stream's next ones; a
            // later refill ORs the same bits in again.
            m_uAcc |= __builtin_bswap64(uWord) >> m_uCount;
            m_pNext += (63 - m_uCount) >> 3;
            m_uCount |= 56;
            return;
        }
        while (m_uCount < 56) {
            uint64_t uByte = 0;
            if (m_pNext < m_pEnd)
                uByte = *m_pNext++;
            else
                m_uPadBits += 8;
            m_uAcc |= uByte << (56 - m_uCount);
            m_uCount += 8;
        }
    }

    uint32_t HeldBits() const { return m_uCount; }

    // The next uBits bits (1 to 32) without consuming them.
    uint32_t Peek(uint32_t uBits) const { return uint32_t(m_uAcc >> (64 - uBits)); }

    void Consume(uint32_t uBits)
    {
        m_uAcc <<= uBits;
        m_uCount -= uBits;
    }

    // Reads 0 to 32 bits; the caller keeps enough bits held.
    uint32_t Take(uint32_t uBits)
    {
        if (uBits == 0)
            return 0;
        uint32_t uValue = Peek(uBits);
        Consume(uBits);
        return uValue;
    }

    // Stream bits not yet consumed; negative once zero bits past the end
    // were consumed.
    int64_t BitsLeft() const
    {
        return int64_t(m_pEnd - m_pNext) * 8 + int64_t(m_uCount) - int64_t(m_uPadBits);
    }

    // The stream holds at least 8 more bytes than the accumulator: no
    // refill can reach its end yet.
    bool FarFromEnd() const { return m_pEnd - m_pNext >= 8; }

private:
    const uint8_t* m_pNext;
    const uint8_t* m_pEnd;
    uint64_t m_uAcc = 0;
    uint32_t m_uCount = 0;
    uint32_t m_uPadBits = 0;
};

class MsbBitWriter {
public:
    MsbBitWriter(uint8_t* pOut, uint32_t uCapacity) : m_pOut(pOut), m_pBegin(pOut), m_pEnd(pOut + uCapacity) {}

    // Appends the low uBits bits (0 to 32) of uValue.
    void Put(uint32_t uValue, uint32_t uBits)
    {
        if (uBits == 0)
            return;
        m_uAcc |= (uint64_t(uValue) & ((uint64_t(1) << uBits) - 1)) << (64 - m_uCount - uBits);
        m_uCount += uBits;
        while (m_uCount >= 8)
            EmitTopByte();
    }

    // Pads the last byte with zero bits. False when the output did not fit.
    bool Finish()
    {
        if (m_uCount > 0)
            EmitTopByte();
        return !m_bOverflow;
    }

    uint32_t Length() const { return uint32_t(m_pOut - m_pBegin); }
    bool Overflowed() const { return m_bOverflow; }

private:
    void EmitTopByte()
    {
        if (m_pOut < m_pEnd)
            *m_pOut++ = uint8_t(m_uAcc >> 56);
        else
            m_bOverflow = true;
        m_uAcc <<= 8;
        m_uCount = m_uCount >= 8 ? m_uCount - 8 : 0;
    }

    uint8_t* m_pOut;
    uint8_t* m_pBegin;
    uint8_t* m_pEnd;
    uint64_t m_uAcc = 0;
    uint32_t m_uCount = 0;
    bool m_bOverflow = false;
};

} // namespace BAS
