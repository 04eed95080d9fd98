// The object methods for steps, sizes and scale, and the step queries of
// entities by name. Step angles are whole degrees; a bad call is reported
// and answers the method's fixed fallback (for the step vectors the number
// 0, not a point).
#include "TOK/World/geObjectSizeMethods.h"

#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectMethodForms.h"

namespace TOK::SizeMethods {

namespace {

// The stored angle counts sixtieths of a degree, and the division drops the remainder toward zero:
// 5400 and 5459 both give 90, and -59 gives 0.
int32_t StoredDegrees(const GameObject& object) { return object.GetAngle() / 60; }

// The entity of the name when it has the state; null for an empty or
// unknown name and a negative state, without a report.
const Entity* EntityWithState(BAS::StringKey name, int iState)
{
    if (name.IsEmpty() || iState < 0) return nullptr;
    const Entity* pEntity = FindEntityByKey(name);
    return pEntity && pEntity->HasState(iState) ? pEntity : nullptr;
}

// Reads a name and a state, then lets the answer push the result itself and return the count. An
// unknown entity or state still reaches the answer, as a null pointer; iFallback covers only
// arguments that could not be read.
template <class Answer>
int PushOfEntityState(lua_State* L, Answer answer, int iFallback)
{
    BAS::StringKey name;
    int iState = 0;
    if (!ReadLuaArgumentsOrReport(L, name, iState)) return PushLuaInt(L, iFallback);
    return answer(EntityWithState(name, iState), iState);
}

} // namespace

int GetScale(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return int(o.m_nScale); }, 0);
}

int SetScale(lua_State* L)
{
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetScale(i); });
}

int GetWorldScale(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetWorldScale(); }, -1);
}

int GetHeight(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetHeight(); }, -1);
}

int GetRadius(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetRadius(); }, -1);
}

// Answers two values, the centre and then the radius. A bad call answers none at all, so a script
// gets nil for both.
int GetBSphere(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    BAS::Point centre;
    int32_t iRadius = 0;
    pObject->GetBSphere(centre, iRadius);
    PushLuaPoint(L, centre);
    // The 1 counts the point pushed just above; the result must match the number of values left on
    // the stack.
    return 1 + PushLuaInt(L, iRadius);
}

int GetBBox(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    return PushLuaBox(L, pObject->GetBBox());
}

int GetMaxRadius(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetMaxRadius(); }, 0);
}

int GetStepLength(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = -1;
    return PushLuaInt(L, ReadSelfAndOptionalState(L, pObject, iState) ? pObject->GetStepLength(iState) : 0);
}

int GetStepVector(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = -1;
    if (!ReadSelfAndOptionalState(L, pObject, iState)) return PushLuaInt(L, 0);
    // Turned by the stored angle, not the drawn one, so a turn still being shown does not bend the
    // step.
    return PushLuaPoint(L, pObject->GetStepVector(iState, StoredDegrees(*pObject)));
}

int GetStepVectorWithAngle(lua_State* L)
{
    GameObject* pObject = nullptr;
    int iState = -1, iDegrees = 0;
    bool bRead = false;
    // Three arguments mean self, state, angle. Any other count goes to the shorter reader, which
    // takes self and angle.
    if (lua_gettop(L) == 3) {
        bRead = ReadLuaArgumentsOrReport(L, pObject, iState, iDegrees);
    } else if ((bRead = ReadLuaArgumentsOrReport(L, pObject, iDegrees))) {
        // Only reached after a good read, since pObject is still null otherwise.
        iState = pObject->m_nState;
    }
    if (!bRead) return PushLuaInt(L, 0);
    // GetStepVector takes 90 off the angle, so a script passing 90 gets the step in the entity's
    // own direction and 0 gets it turned by -90.
    return PushLuaPoint(L, pObject->GetStepVector(iState, iDegrees));
}

int HasStateEnt(lua_State* L)
{
    BAS::StringKey name;
    int iState = 0;
    const bool bRead = ReadLuaArgumentsOrReport(L, name, iState);
    // A failed read ends the test before the lookup and answers false, the same as an unknown name
    // or a missing state.
    return PushLuaBool(L, bRead && EntityWithState(name, iState));
}

int StepLengthEnt(lua_State* L)
{
    return PushOfEntityState(L, [L](const Entity* pEntity, int iState) {
        // Two different answers: 0 when the entity or its state is not found, -1 when the entity
        // claims the state but hands out no record for it.
        if (!pEntity) return PushLuaInt(L, 0);
        const EntityState* pState = pEntity->GetState(iState, false);
        return PushLuaInt(L, pState ? pState->m_nStepLength : -1);
    }, 0);
}

int StepVectorEnt(lua_State* L)
{
    return PushOfEntityState(L, [L](const Entity* pEntity, int iState) {
        // An unknown entity or state answers a zero point here, while unreadable arguments answer
        // the number 0 through the fallback.
        return PushLuaPoint(L, pEntity ? pEntity->GetStepVector(iState) : BAS::Point(0, 0, 0));
    }, 0);
}

} // namespace TOK::SizeMethods
