// The saved body of an object's own extension part, and the check that
// nothing wrote into the shared default one. Lists grow as they are read,
// so a damaged count runs into the end of the input, not out of memory.
#include "BAS/Core/crDebug.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geSerializeString.h"
#include "TOK/Path/pfPath.h"

namespace TOK {

namespace {

void SerializeAttachList(BAS::IPersistStream& stream, std::vector<GameObject*>& attaches)
{
    uint32_t uCount = static_cast<uint32_t>(attaches.size());
    stream.Persist(uCount);
    if (stream.IsWriting()) {
        for (GameObject* pChild : attaches) stream.PersistObject(pChild);
        return;
    }
    attaches.clear();
    for (uint32_t i = 0; i < uCount; ++i) {
        GameObject* pChild = nullptr;
        BAS::PersistObjectAs(stream, pChild);
        if (!pChild) continue;
        stream.ShareObject(pChild);
        attaches.push_back(pChild);
    }
}

void PersistPoint(BAS::IPersistStream& stream, BAS::Point& pt)
{
    stream.Persist(pt.x);
    stream.Persist(pt.y);
    stream.Persist(pt.z);
}

} // namespace

void Orientation::Persist(BAS::IPersistStream& stream)
{
    stream.Persist(m_axisX);
    stream.Persist(m_axisY);
    stream.Persist(m_axisZ);
    stream.Persist(m_angle);
}

void GameObjectEx::Persist(BAS::IPersistStream& stream, GameObject& owner)
{
    const bool bWriting = stream.IsWriting();
    SerializeAttachList(stream, m_attaches);
    PersistPoint(stream, m_ptPrevPos);
    m_PrevOrientation.Persist(stream);
    bool bSound = m_pSoundState != nullptr;
    stream.Persist(bSound);
    if (bSound) {
        if (!bWriting) m_pSoundState.reset(new ObjectSoundState{BAS::StringKey("silence")});
        m_pSoundState->Persist(stream);
    }
    IPath* pPath = m_pPath.get();
    BAS::PersistOwnedAs(stream, pPath);
    if (!bWriting && pPath) m_pPath.reset(pPath);
    GameObject* pParent = m_pParent;
    BAS::PersistObjectAs(stream, pParent);
    if (!bWriting && pParent) m_pParent = pParent;
    stream.Persist(m_idxAttachSpot);
    BAS::StringKey shapeshifter = m_pShapeshifterEntity ? m_pShapeshifterEntity->m_name : BAS::StringKey();
    SerializeStringKey(stream, shapeshifter);
    if (!bWriting && !shapeshifter.IsEmpty()) owner.BindEntity(shapeshifter, true);
    for (int32_t* p : {&m_tStateTime, &m_tBlendTime, &m_tBorn, &m_tBornAnim, &m_timePos, &m_timeAngle, &m_timeAxis,
                       &m_timePosDelta, &m_timeAngleDelta, &m_timeAxisDelta})
        stream.Persist(*p);
    SerializeStringKey(stream, m_idParFile);
    SerializeStringKey(stream, m_idMaterial);
    stream.Persist(m_color);
    stream.Persist(m_idxAttachSpot);
    stream.Persist(m_siModulation);
    stream.Persist(m_animSpeedModifier);
    stream.Persist(m_VisualClass);
    stream.Persist(m_nPlayer);
}

bool ReportObjectMembers(const GameObjectEx& x)
{
    const GameObjectEx& d = GetDefaultExtension();
    bool bAny = false;
    const auto check = [&bAny](bool bDiffers, const char* szName) {
        if (!bDiffers) return;
        bAny = true;
        BAS_LOG(BAS::g_catDebug, "\t%s member is different", szName);
    };
    check(x.m_tStateTime != d.m_tStateTime, "m_tStateTime");
    check(x.m_tBlendTime != d.m_tBlendTime, "m_tBlendTime");
    check(x.m_pSoundState != d.m_pSoundState, "m_pSoundState");
    check(x.m_pPath != d.m_pPath, "m_pPath");
    check(x.m_idParFile != d.m_idParFile, "m_idParFile");
    check(x.m_tBorn != d.m_tBorn, "m_tBorn");
    check(x.m_tBornAnim != d.m_tBornAnim, "m_tBornAnim");
    check(x.m_attaches != d.m_attaches, "m_attaches");
    check(x.m_pParent != d.m_pParent, "m_pParent");
    check(x.m_idxAttachSpot != d.m_idxAttachSpot, "m_idxAttachSpot");
    check(x.m_VisualClass != d.m_VisualClass, "m_VisualClass");
    check(x.m_ptPrevPos != d.m_ptPrevPos, "m_ptPrevPos");
    check(x.m_PrevOrientation != d.m_PrevOrientation, "m_PrevOrientation");
    check(x.m_timePos != d.m_timePos, "m_timePos");
    check(x.m_timeAngle != d.m_timeAngle, "m_timeAngle");
    check(x.m_timeAxis != d.m_timeAxis, "m_timeAxis");
    check(x.m_timePosDelta != d.m_timePosDelta, "m_timePosDelta");
    check(x.m_timeAngleDelta != d.m_timeAngleDelta, "m_timeAngleDelta");
    check(x.m_timeAxisDelta != d.m_timeAxisDelta, "m_timeAxisDelta");
    check(x.m_color != d.m_color, "m_color");
    check(x.m_siModulation != d.m_siModulation, "m_siModulation");
    check(x.m_animSpeedModifier != d.m_animSpeedModifier, "m_animSpeedModifier");
    check(x.m_idMaterial != d.m_idMaterial, "m_idMaterial");
    check(x.m_nPlayer != d.m_nPlayer, "m_nPlayer");
    check(x.m_pShapeshifterEntity != d.m_pShapeshifterEntity, "m_pShapeshifterEntity");
    check(x.m_cacheOrientationTime != d.m_cacheOrientationTime, "m_cacheOrientationTime");
    check(x.m_cachedAttachOrient != d.m_cachedAttachOrient, "m_cachedAttachOrient");
    return bAny;
}

} // namespace TOK
