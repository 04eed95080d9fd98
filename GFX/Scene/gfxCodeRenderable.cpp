/*
 * Makes the code-drawn object for a game object by its script class and keeps the frame's list of
 * them. Creation runs the first Setup with the object; drawing runs Setup again with null, which
 * keeps the remembered object and reads its members afresh. The list holds bare pointers it does
 * not own, so an entry must be taken out before it is destroyed.
 */
#include "GFX/Scene/gfxCodeRenderable.h"

#include "GFX/Scene/gfxCodeRenderables.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

std::vector<ICodeRenderable*> s_queue;

template <class T>
std::unique_ptr<ICodeRenderable> Make()
{
    return std::make_unique<T>();
}

} // namespace

void ICodeRenderable::Setup(TOK::GameObject* pObject)
{
    if (pObject) m_pObject = pObject;
    if (!m_pObject || (m_pObject->m_gofFlags & TOK::gofWaitingGC)) return;
    TOK::IClassInstance* pMembers = m_pObject->GetClassInstance();
    if (!pMembers) return;
    BAS::ScopedLock lock(&GameLock);
    ReadMembers(*pMembers);
}

std::unique_ptr<ICodeRenderable> CreateCodeRenderable(TOK::GameObject& object)
{
    using Maker = std::unique_ptr<ICodeRenderable> (*)();
    static const struct {
        BAS::StringKey kind;
        Maker pfnMake;
    } kKinds[] = {
        {BAS::StringKey("Sphere"), Make<SphereCR>},           {BAS::StringKey("Text"), Make<TextCR>},
        {BAS::StringKey("Polyline"), Make<PolylineCR>},       {BAS::StringKey("Segments"), Make<SegmentsCR>},
        {BAS::StringKey("Orientation"), Make<OrientationCR>}, {BAS::StringKey("AreaCylinder"), Make<AreaCylinderCR>},
    };
    // Setup takes GameLock again while this lock is held, so the lock has to be re-entrant.
    BAS::ScopedLock lock(&GameLock);
    if (!TOK::g_pClassManager) return nullptr;
    const BAS::StringKey cls = object.GetClass();
    Maker pfnMake = nullptr;
    // There is no break, so a later match replaces an earlier one: a class that is both a Sphere
    // and a Text gets a TextCR.
    for (const auto& kind : kKinds)
        if (TOK::g_pClassManager->IsKindOf(cls, kind.kind)) pfnMake = kind.pfnMake;
    if (!pfnMake) return nullptr;
    std::unique_ptr<ICodeRenderable> pRenderable = pfnMake();
    pRenderable->Setup(&object);
    return pRenderable;
}

void QueueCodeRenderable(ICodeRenderable* pRenderable)
{
    if (pRenderable) s_queue.push_back(pRenderable);
}

void ForgetCodeRenderable(ICodeRenderable* pRenderable) { std::erase(s_queue, pRenderable); }

void DrawCodeRenderables()
{
    for (ICodeRenderable* pRenderable : s_queue) {
        pRenderable->Setup(nullptr);
        pRenderable->Draw();
    }
    s_queue.clear();
}

void ResetCodeRenderables()
{
    s_queue.clear();
    s_queue.reserve(256);
}

const std::vector<ICodeRenderable*>& GetQueuedCodeRenderables() { return s_queue; }

} // namespace GFX
