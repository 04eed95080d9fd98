// Bytes as the billboard atlas index read into the classes' entities: the
// read ends, and every slot it gives, whatever the number, makes a quad
// whose cell lies inside the atlas.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GFX/UI/gfxBillboardObjects.h"
#include "GFX/UI/gfxBillboardVertex.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

namespace {

// Four class names make up the whole class list: the manager reports them, and StaticClassTable
// ties each to an entity local to the run. LoadIndex reads the input from textures/billboards.ini,
// and the m_iBillboardIndex each entity then holds goes unfiltered into MakeBillboardQuad. The
// manager pointer, the table and the file system are global, so each run sets them up before the
// load and undoes them at its end.
constexpr const char* kClasses[] = {"Tree", "Rock", "Bush", "BillboardMap"};

class Classes final : public TOK::CLuaClassManager {
public:
    void EnumClasses(TOK::IClassEnum& e) override
    {
        for (const char* szName : kClasses) e.OnClass(BAS::StringKey(szName));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 15))
        return 0;
    MountMemoryFiles();
    BAS::FSCreateDir("textures");
    PutMemoryFile("textures/billboards.ini", pData, uSize);
    static Classes s_classes;
    TOK::g_pClassManager = &s_classes;
    TOK::Entity entities[std::size(kClasses)];
    TOK::StaticClassInfo infos[std::size(kClasses)];
    for (size_t i = 0; i < std::size(kClasses); ++i) {
        infos[i].use_billboards = true;
        infos[i].entity = &entities[i];
        TOK::StaticClassTable[BAS::StringKey(kClasses[i])] = &infos[i];
    }
    GFX::BillboardObjects::LoadIndex();
    for (const TOK::Entity& entity : entities) {
        GFX::BillboardVertex quad[4];
        GFX::MakeBillboardQuad({{0, 0, 0}, 0, {0, 0, 4096}, 100, {0, 0, 0}, 10, entity.m_iBillboardIndex, 0, 0},
                               {0, 0, 0}, quad);
        // Both ends are allowed, because a cell on the atlas's far edge has corners at exactly
        // 8192.
        for (const GFX::BillboardVertex& v : quad)
            if (v.texcoord0[0] < 0 || v.texcoord0[0] > 8192 || v.texcoord0[1] < 0 || v.texcoord0[1] > 8192)
                __builtin_trap();
    }
    // The entries point into infos, which lives on this function's stack, so they have to leave
    // the table before it returns.
    for (const char* szName : kClasses) TOK::StaticClassTable.erase(BAS::StringKey(szName));
    TOK::g_pClassManager = nullptr;
    BAS::ShutdownGlobalFS();
    return 0;
}
