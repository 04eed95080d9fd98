/*
 * Keeps a sound's samples and silence as shares of one total weight, draws from them, and fills
 * such a sound from a description's elements. The reader creates its sound up front and adds to it
 * as elements arrive. A "ref" on the sound element only stores a key; looking it up is left to the
 * caller.
 */
#include "BAS/Sound/sndSound.h"

#include <algorithm>

namespace BAS {

namespace {

const StringKey g_skSound("sound");
const StringKey g_skRef("ref");
const StringKey g_skType("type");
const StringKey g_skOffset("offset");
const StringKey g_skDelay("delay");
const StringKey g_skLooping("looping");
const StringKey g_skSample("sample");
const StringKey g_skFile("file");
const StringKey g_skFrequency("frequency");
const StringKey g_skSilence("silence");

} // namespace

void CSound::AddWeight(int32_t iWeight)
{
    // Saturates: a total past the 32-bit range cannot be drawn over.
    m_iTotalWeight = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{m_iTotalWeight} + iWeight));
}

void CSound::AddSample(const char* szFile, int32_t iWeight)
{
    // A sample without a file name adds no weight either, so it does not turn into extra silence.
    if (!szFile || iWeight <= 0)
        return;
    m_vSampleFiles.emplace_back(szFile);
    m_vSampleWeights.push_back(iWeight);
    AddWeight(iWeight);
}

void CSound::AddSilence(int32_t iWeight)
{
    if (iWeight > 0)
        AddWeight(iWeight);
}

// Silence has no entry of its own: it is the part of the total that no sample covers. With sample
// weights 3, 1, 2 and silence 4, and sample 0 drawn last, the total is 7: a draw of 0 picks sample
// 1, 1 and 2 pick sample 2, and 3 to 6 end in null. A silent draw leaves the last sample as it
// was.
const char* CSound::PickSample(IRandomGenerator& random)
{
    const int32_t iSkip = m_vSampleFiles.size() > 2 ? m_iLastSample : -1;
    const int32_t iTotal = m_iTotalWeight - (iSkip >= 0 ? m_vSampleWeights[static_cast<size_t>(iSkip)] : 0);
    if (iTotal <= 0)
        return nullptr;
    const int32_t iDraw = random.Rand(iTotal);
    int64_t iSum = 0;
    for (size_t i = 0; i < m_vSampleFiles.size(); ++i) {
        if (static_cast<int32_t>(i) == iSkip)
            continue;
        iSum += m_vSampleWeights[i];
        if (iSum > iDraw) {
            m_iLastSample = static_cast<int32_t>(i);
            return m_vSampleFiles[i].c_str();
        }
    }
    return nullptr;
}

CSoundXmlReader::CSoundXmlReader() : m_pSound(new CSound) {}

void CSoundXmlReader::OnElementBegin(IXmlElement* pElement)
{
    const StringKey key = pElement->GetKey();
    if (key == g_skSound) {
        if (const char* szRef = pElement->GetAttr(g_skRef)) {
            m_reference = StringKey(szRef);
            return;
        }
        if (const char* szType = pElement->GetAttr(g_skType))
            m_pSound->SetType(StringKey(szType));
        m_pSound->SetOffset(pElement->GetAttrInt(g_skOffset));
        m_pSound->SetDelay(pElement->GetAttrInt(g_skDelay));
        m_pSound->SetLooping(pElement->GetAttrInt(g_skLooping) != 0);
    } else if (key == g_skSample) {
        m_pSound->AddSample(pElement->GetAttr(g_skFile), pElement->GetAttrInt(g_skFrequency));
    } else if (key == g_skSilence) {
        m_pSound->AddSilence(pElement->GetAttrInt(g_skFrequency));
    }
}

} // namespace BAS
