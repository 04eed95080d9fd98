// The Mersenne twister. Seeding fills the words from the runtime sequence, so
// the first 624 draws after a seed are those words themselves; only then does
// the MT19937 recurrence regenerate the state. No tempering is applied.
#include "BAS/Core/crRandom.h"

#include <algorithm>

#include "BAS/Core/crRuntimeRand.h"
#include "BAS/Files/psPersistStream.h"

namespace BAS {

namespace {

constexpr int kShift = 397;
constexpr int32_t kAllUsed = RandomGenMercenneTwister::kWords * 4;

constexpr uint32_t Twist(uint32_t uHigh, uint32_t uLow, uint32_t uFar)
{
    const uint32_t y = (uHigh & 0x80000000u) | (uLow & 0x7FFFFFFFu);
    return uFar ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DFu : 0u);
}

} // namespace

void RandomGenMercenneTwister::Seed(uint32_t uSeed)
{
    RuntimeSrand(uSeed);
    for (uint32_t& uWord : m_auState) {
        const uint32_t uHigh = static_cast<uint32_t>(RuntimeRand());
        uWord = (uHigh << 16) + static_cast<uint32_t>(RuntimeRand());
    }
    m_iReadPos = 0;
}

void RandomGenMercenneTwister::Regenerate()
{
    uint32_t* mt = m_auState;
    for (int i = 0; i < kWords - kShift; ++i) mt[i] = Twist(mt[i], mt[i + 1], mt[i + kShift]);
    for (int i = kWords - kShift; i < kWords - 1; ++i) mt[i] = Twist(mt[i], mt[i + 1], mt[i + kShift - kWords]);
    mt[kWords - 1] = Twist(mt[kWords - 1], mt[0], mt[kShift - 1]);
    m_iReadPos = 0;
}

int32_t RandomGenMercenneTwister::Range(int32_t iMin, int32_t iMax)
{
    if (iMin >= iMax) return iMin;
    // The span is taken in 64 bits: a range wider than 2^31 still stays inside.
    const int64_t iSpan = int64_t{iMax} - iMin;
    return static_cast<int32_t>(iMin + Next() % iSpan);
}

void RandomGenMercenneTwister::Persist(IPersistStream& stream)
{
    stream.Tag("RandomGenMercenneTwister");
    // Loaded into a copy first: a corrupted position would index past the state.
    int32_t iReadPos = m_iReadPos;
    uint32_t auState[kWords];
    std::copy(std::begin(m_auState), std::end(m_auState), auState);
    stream.Persist(iReadPos);
    for (uint32_t& uWord : auState) stream.Persist(uWord);
    if (stream.IsWriting()) return;
    if (iReadPos < 0 || iReadPos > kAllUsed || iReadPos % 4 != 0) BAS_THROW(Persist::Exception);
    m_iReadPos = iReadPos;
    std::copy(std::begin(auState), std::end(auState), m_auState);
}

std::unique_ptr<IRandomGenerator> CreateRandomGenerator() { return std::make_unique<RandomGenMercenneTwister>(); }

IRandomGenerator* g_AsyncRandomGenerator = nullptr;

void CreateAsyncRandomGenerator(uint32_t uSeed)
{
    DestroyAsyncRandomGenerator();
    g_AsyncRandomGenerator = new RandomGenMercenneTwister;
    g_AsyncRandomGenerator->Seed(uSeed);
}

void DestroyAsyncRandomGenerator()
{
    delete g_AsyncRandomGenerator;
    g_AsyncRandomGenerator = nullptr;
}

void AsyncRandSeed(uint32_t uSeed) { g_AsyncRandomGenerator->Seed(uSeed); }
int32_t AsyncRandRange(int32_t iMin, int32_t iMax) { return g_AsyncRandomGenerator->Range(iMin, iMax); }
int32_t AsyncRand(int32_t iMax) { return g_AsyncRandomGenerator->Rand(iMax); }
int32_t AsyncRandNext() { return g_AsyncRandomGenerator->Next(); }

} // namespace BAS
