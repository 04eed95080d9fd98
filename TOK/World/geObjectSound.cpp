// The sound an object carries, as the listener reads and drops it.
#include "BAS/Sound/snd.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"

namespace TOK {

void GameObject::SetSoundStateAt(BAS::StringKey sound, int32_t tStart, bool bExplicit)
{
    // The flag is only ever set here. Passing false leaves an earlier explicit mark in place;
    // ClearExplicitSound takes it off.
    if (bExplicit) m_gofFlags |= gofExplicitSound;
    SetSoundState(sound, tStart);
}

void GameObject::SetSoundStateNow(BAS::StringKey sound, bool bExplicit)
{
    SetSoundStateAt(sound, GetTime(), bExplicit);
}

void GameObject::GetSound(BAS::StringKey& sound, int32_t& tStart) const
{
    if (const ObjectSoundState* pSound = m_pEx->m_pSoundState.get()) {
        sound = pSound->m_sound;
        tStart = pSound->m_tStart;
        return;
    }
    // Without a sound state the answer is silence that starts now, so no time has passed since its
    // start.
    sound = BAS::SoundKeySilence();
    tStart = GetTime();
}

// Moves the start of a looping sound forward by whole animation lengths, to the start of the
// current loop. With start 1000, length 300 and time 1750, 750 / 300 * 300 is 600 and the start
// becomes 1600. Objects with either flag keep the real start.
void GameObject::GetSoundPlayback(BAS::StringKey& sound, int32_t& tStart) const
{
    GetSound(sound, tStart);
    if (m_gofFlags & (gofNoLoopAnim | gofExplicitSound)) return;
    const int64_t d = GetCurrentAnimDuration();
    // A zero length has no loops and would divide by zero below.
    if (d == 0) return;
    // 64 bits: a start far from now must not overflow the difference.
    const int64_t iStart = tStart;
    tStart = static_cast<int32_t>(iStart + (GetTime() - iStart) / d * d);
}

void GameObject::ClearExplicitSound()
{
    // Must test the flag before the next line removes it, or an explicit sound would keep playing.
    if (m_gofFlags & (gofNoLoopAnim | gofExplicitSound)) ClearSoundState();
    m_gofFlags &= ~gofExplicitSound;
}

bool GameObject::IsESO() const
{
    IMap* pMap = GetMap();
    return pMap && (pMap->GetEnumFlags(const_cast<GameObject&>(*this)) & efESO) != 0;
}

} // namespace TOK
