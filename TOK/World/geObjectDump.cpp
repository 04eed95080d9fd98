#include "TOK/World/geObjectDump.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/Script/luaStaticClassInfo.h"

namespace TOK {

namespace {

void AppendInt(std::string& strOut, int32_t v)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    strOut.append(buffer, result.ptr);
}

void AppendArg(std::string& strOut, int32_t v)
{
    strOut += ',';
    AppendInt(strOut, v);
}

// The number GenerateGroupIDs gave the object's group; -1 without one.
int32_t GetGroupNumber(const GameObject& object) { return g_pGroupTables ? g_pGroupTables->GetGroupID(object) : -1; }

bool ByClassThenHandle(const GameObject* a, const GameObject* b)
{
    const int iOrder = std::strcmp(a->GetClass().c_str(), b->GetClass().c_str());
    if (iOrder != 0) return iOrder < 0;
    return a->m_handle.m_value < b->m_handle.m_value;
}

} // namespace

void FormatObjectPlacementLine(GameObject& object, std::string& strOut)
{
    const BAS::Point& pt = object.m_ptPos;
    const BAS::Point axis = object.GetAxis();
    const int32_t iAngle = object.GetAngle() / 60;
    const int32_t iGroup = GetGroupNumber(object);
    const bool bGroup = iGroup != -1;
    const bool bState = bGroup || object.m_nState != GetIdleStateIndex();
    const bool bAxis = bState || axis != BAS::Point(0, 0, 4089);
    const bool bScale = bAxis || object.m_nScale != 100;
    const bool bAngle = bScale || iAngle != 0;
    strOut += "l(c";
    AppendArg(strOut, pt.x);
    AppendArg(strOut, pt.y);
    if (pt.HasZ())
        AppendArg(strOut, pt.z);
    else
        strOut += ",nil";
    if (bAngle) AppendArg(strOut, iAngle);
    if (bScale) AppendArg(strOut, object.m_nScale);
    if (bAxis) {
        AppendArg(strOut, axis.x);
        AppendArg(strOut, axis.y);
        AppendArg(strOut, axis.z);
    }
    if (bState) {
        strOut += ",\"";
        strOut += GetStateNameByIndex(object.m_nState);
        strOut += '"';
    }
    if (bGroup) AppendArg(strOut, iGroup);
    strOut += ")\n";
}

std::string DumpObjPropsForSave()
{
    std::string strText;
    if (!g_pGameSession) return strText;
    MapObjectList objects;
    objects.reserve(16384);
    for (bool bSmall : {false, true})
        if (IMap* pMap = g_pGameSession->GetRealmMap(bSmall)) pMap->CollectAll(objects, 0, kAnyEnumFlags);
    std::sort(objects.begin(), objects.end(), ByClassThenHandle);
    strText.reserve(1 << 20);
    const StaticClassInfo* pClass = nullptr;
    bool bClassWritten = false;
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& object = *objects[i];
        if (i == 0 || object.GetClass() != objects[i - 1]->GetClass()) {
            pClass = object.GetStaticClassInfo();
            bClassWritten = false;
        }
        if (!pClass || !pClass->no_luaobject || !(object.m_gofFlags & gofPermanent)) continue;
        if (!bClassWritten) {
            strText += "c=\"";
            strText += object.GetClass().c_str();
            strText += "\"\n";
            bClassWritten = true;
        }
        FormatObjectPlacementLine(object, strText);
    }
    return strText;
}

} // namespace TOK
