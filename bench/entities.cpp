// Entity loading and lookups. Loading: 500 generated entity files in a pack
// in memory, 25 to a folder as data keeps them by kind, through the scan, one loader step per entity and Finish
// (inheritance, numbering, script constants), against expat alone parsing
// the same bytes with empty callbacks. Lookups: GetState and GetSpotRange
// against indexing a std::vector.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "TOK/World/geEntity.h"
#include "TOK/Script/luaState.h"
#include "lua.h"
#include "ltlsf.h"

using namespace TOK;

namespace {

constexpr int kEntities = 500;

constexpr int kPerFolder = 25;

std::string FolderOf(int i) { return "Buildings/Kind" + std::to_string(i / kPerFolder); }

std::string EntityText(int i)
{
    const std::string n = std::to_string(i);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entity path=\"" + FolderOf(i) + "/B" + n + "\">\n";
    xml += "  <mesh_description id=\"body\">\n    <mesh file=\"b" + n + ".mesh\"/>\n";
    xml += "    <material id=\"walls\" file=\"walls.mat\"/>\n    <material id=\"roof\" file=\"roof.mat\"/>\n";
    xml += "    <lod idx=\"1\" distance=\"4000\"><mesh file=\"lod1.mesh\"/></lod>\n";
    xml += "    <lod idx=\"2\" distance=\"9000\"><mesh file=\"lod2.mesh\"/></lod>\n";
    xml += "    <attach name=\"Door\" spot_pos=\"0,-260,0\" spot_angle=\"270\"/>\n";
    xml += "    <attach name=\"Chimney\" spot_pos=\"120,80,610\"/>\n";
    xml += "    <attach name=\"Smoke\" bone=\"Chimney_Top\" spot_rot=\"0,0,1,90\"/>\n";
    xml += "    <bsphere value=\"0,0,250,420\"/>\n";
    xml += "    <collision_box value=\"0,0,200,560,0,0,0,480,0,0,0,400\"/>\n";
    xml += "    <surf type=\"gate\" points=\"-60,-300;60,-300;0,-240\"/>\n";
    xml += "    <surf type=\"blockpass\" name=\"1\" points=\"-280,-240;280,-240;280,240\"/>\n";
    xml += "    <surf type=\"blockpass\" name=\"1\" points=\"-280,-240;280,240;-280,240\"/>\n";
    xml += "  </mesh_description>\n";
    const char* states[] = {"idle", "working", "construction", "damaged"};
    for (const char* s : states) {
        xml += std::string("  <state id=\"") + s + "\">\n    <mesh_ref ref=\"body\"/>\n";
        xml += "    <anim file=\"" + std::string(s) + ".anim\" duration=\"1600\" action_moment=\"900\"/>\n";
        xml += "    <size width=\"640\" height=\"600\"/>\n    <attach name=\"Worksite" + n.substr(0, 1) +
               "\" spot_pos=\"200,-200,0\"/>\n  </state>\n";
    }
    if (i > 0) xml += "  <inherit entity=\"B" + std::to_string(i - 1) + "\"/>\n";
    xml += "</entity>\n";
    return xml;
}

struct Files {
    std::vector<std::string> texts;
    BAS::RCPtr<BAS::IFileSystem> pPack;
    size_t nBytes = 0;

    Files() : pPack(BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(1 << 16), 8)))
    {
        for (int i = 0; i < kEntities; ++i) {
            texts.push_back(EntityText(i));
            pPack->CreateDir(FolderOf(i).c_str());
            BAS::RCPtr<BAS::IBlock> p = pPack->Open((FolderOf(i) + "/B" + std::to_string(i) + ".ent.xml").c_str(), 0x0E);
            p->SetSize(static_cast<uint32_t>(texts.back().size()));
            p->Write(0, texts.back().data(), static_cast<uint32_t>(texts.back().size()));
            nBytes += texts.back().size();
        }
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(pPack, "");
        BAS::SetGlobalFS(pTable);
        BAS::SetDebuggerOutput(false);
        CreateLuaPool(size_t(16) << 20);
        g_LuaState = lua_newstate();
    }
};

Files& TheFiles()
{
    static Files s_files;
    return s_files;
}

void LoadAll()
{
    BAS::IProgressiveLoad* pLoad = StartEntityLoading();
    pLoad->Begin();
    while (!pLoad->IsDone()) pLoad->Step();
    pLoad->End();
}

void BM_LoadEntities(benchmark::State& state)
{
    Files& files = TheFiles();
    for (auto _ : state) {
        LoadAll();
        benchmark::DoNotOptimize(GetMaxEntityRadius());
        state.PauseTiming();
        ShutdownEntityManager();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.nBytes));
}
BENCHMARK(BM_LoadEntities)->Unit(benchmark::kMillisecond);

void XMLCALL OnStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL OnEnd(void*, const XML_Char*) {}

void BM_ExpatAlone(benchmark::State& state)
{
    Files& files = TheFiles();
    for (auto _ : state) {
        for (const std::string& text : files.texts) {
            XML_Parser parser = XML_ParserCreate(nullptr);
            XML_SetElementHandler(parser, OnStart, OnEnd);
            benchmark::DoNotOptimize(XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1));
            XML_ParserFree(parser);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.nBytes));
}
BENCHMARK(BM_ExpatAlone)->Unit(benchmark::kMillisecond);

// The lookups run over every state index of the last entity, which has a
// state map and inherits. The vectors stand for lookups that may miss, so
// they are indexed with their range check; each holds the same answers as
// the lookup it is compared with.
// The loading benchmark empties the tables, so a lookup run loads them
// again when they are gone.
struct Lookups {
    void Refresh()
    {
        const BAS::StringKey name(("B" + std::to_string(kEntities - 1)).c_str());
        if (FindEntityByKey(name) && pEntity == FindEntityByKey(name)) return;
        TheFiles();
        if (!FindEntityByKey(name)) LoadAll();
        pEntity = FindEntityByKey(name);
        idDoor = GetSpotTypeByName(BAS::StringKey("Door"));
        states.clear();
        records.clear();
        ranges.clear();
        // Every state index 64 times in a fixed mixed order, as objects ask.
        for (int32_t i = 0; i < 64 * g_entityTables.m_nStates; ++i)
            states.push_back(static_cast<int32_t>((i * 7919u) % static_cast<uint32_t>(g_entityTables.m_nStates)));
        for (int32_t s = 0; s < g_entityTables.m_nStates; ++s) {
            records.push_back(pEntity->GetState(s, false));
            ranges.push_back(pEntity->GetSpotRange(s, idDoor));
        }
    }
    Entity* pEntity = nullptr;
    std::vector<int32_t> states;
    std::vector<EntityState*> records;
    std::vector<SpotRange> ranges;
    int32_t idDoor = -1;
};

Lookups& TheLookups()
{
    static Lookups s_lookups;
    s_lookups.Refresh();
    return s_lookups;
}

// Runs one lookup per listed state index.
template <class Lookup>
void RunLookups(benchmark::State& state, Lookup lookup)
{
    Lookups& l = TheLookups();
    for (auto _ : state)
        for (const int32_t s : l.states) benchmark::DoNotOptimize(lookup(l, s));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * l.states.size()));
}

void BM_GetState(benchmark::State& state)
{
    RunLookups(state, [](Lookups& l, int32_t s) { return l.pEntity->GetState(s, false); });
}
BENCHMARK(BM_GetState);

void BM_GetSpotRange(benchmark::State& state)
{
    RunLookups(state, [](Lookups& l, int32_t s) { return l.pEntity->GetSpotRange(s, l.idDoor); });
}
BENCHMARK(BM_GetSpotRange);

void BM_VectorIndex(benchmark::State& state)
{
    RunLookups(state, [](Lookups& l, int32_t s) {
        return static_cast<size_t>(s) < l.records.size() ? l.records[static_cast<size_t>(s)] : nullptr;
    });
}
BENCHMARK(BM_VectorIndex);

// The same answers as GetSpotRange, kept in a vector by state.
void BM_VectorIndexRange(benchmark::State& state)
{
    RunLookups(state, [](Lookups& l, int32_t s) {
        return static_cast<size_t>(s) < l.ranges.size() ? l.ranges[static_cast<size_t>(s)] : SpotRange{};
    });
}
BENCHMARK(BM_VectorIndexRange);

} // namespace

BENCHMARK_MAIN();
