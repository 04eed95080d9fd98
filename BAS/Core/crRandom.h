#pragma once
// Seeded random numbers. The one generator is an MT19937 whose words are
// handed out untempered and made non-negative; its state persists with a
// saved game (2,500 bytes), so a loaded game continues the same sequence.
#include <cstdint>
#include <memory>

namespace BAS {

class IPersistStream;

class IRandomGenerator {
public:
    virtual ~IRandomGenerator() = default;
    // In [iMin, iMax); iMin itself, drawing nothing, when iMin >= iMax.
    virtual int32_t Range(int32_t iMin, int32_t iMax) = 0;
    virtual int32_t Rand(int32_t iMax) = 0;
    // 0 to 0x7FFFFFFF.
    virtual int32_t Next() = 0;
    virtual void Seed(uint32_t uSeed) = 0;
    virtual void Persist(IPersistStream& stream) = 0;
};

class RandomGenMercenneTwister final : public IRandomGenerator {
public:
    static constexpr int kWords = 624;

    RandomGenMercenneTwister() { RandomGenMercenneTwister::Seed(0); }

    int32_t Range(int32_t iMin, int32_t iMax) override;
    int32_t Rand(int32_t iMax) override { return Range(0, iMax); }
    // Inline, as particles draw several numbers for every particle they make.
    int32_t Next() override
    {
        if (m_iReadPos == kWords * 4) Regenerate();
        const uint32_t uWord = m_auState[static_cast<uint32_t>(m_iReadPos) / 4];
        m_iReadPos += 4;
        // The absolute value as a 32-bit signed number. 0x80000000 has none
        // that fits; it gives 0, its low 31 bits, so every draw stays
        // non-negative.
        const int32_t iWord = static_cast<int32_t>(uWord);
        if (iWord == INT32_MIN) return 0;
        return iWord < 0 ? -iWord : iWord;
    }
    // Also leaves the calling thread's runtime sequence where seeding left it.
    void Seed(uint32_t uSeed) override;
    void Persist(IPersistStream& stream) override;

private:
    void Regenerate();

    int32_t m_iReadPos = 0;  // in bytes: four times the index of the next word
    uint32_t m_auState[kWords] = {};
};

// A new generator seeded with 0.
std::unique_ptr<IRandomGenerator> CreateRandomGenerator();

// The process-wide generator behind the engine's own random needs; null until
// the application creates it, and never saved.
extern IRandomGenerator* g_AsyncRandomGenerator;
void CreateAsyncRandomGenerator(uint32_t uSeed);
void DestroyAsyncRandomGenerator();
void AsyncRandSeed(uint32_t uSeed);
int32_t AsyncRandRange(int32_t iMin, int32_t iMax);
int32_t AsyncRand(int32_t iMax);
int32_t AsyncRandNext();

} // namespace BAS
