// A 200-class hierarchy (a ternary tree built by the bundled class script)
// asked through the snapshot and through the live manager: the snapshot's
// GetDescendants should be at least 20 times faster, its IsDescendantOf no
// slower.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "lauxlib.h"

namespace {

// With three children to a parent, 200 classes put the last one, C199, five levels below C0: its
// parents run C66, C21, C6, C1, C0.
constexpr int kClasses = 200;

std::string ClassName(int i) { return "C" + std::to_string(i); }

// Opens the state, runs the class script and defines the tree.
class Hierarchy {
public:
    Hierarchy()
    {
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 16);
        g_LuaState = OpenLua();
        RegisterClassLib(g_LuaState);
        std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "../data/Data/TOK/autorun.lua");
        std::stringstream text;
        text << file.rdbuf();
        std::string strScript = text.str();
        // Class i takes class (i - 1) / 3 as its parent, which has a smaller number and so is
        // defined first; i = 4 adds DefineClass('C4', {'C1'}, {}). C0 gets an empty parent list.
        for (int i = 0; i < kClasses; ++i)
            strScript += "DefineClass('" + ClassName(i) + "', {" + (i ? "'" + ClassName((i - 1) / 3) + "'" : "") +
                         "}, {})\n";
        if (luaL_dostring(g_LuaState, strScript.c_str()) != 0) std::abort();
        // The snapshot is made after the script has run, when the state holds the whole tree.
        m_pSnapshot.reset(TOK::NewStaticClassManager());
    }
    ~Hierarchy()
    {
        // Members are destroyed only after this body, so the snapshot is dropped by hand while the
        // Lua state is still open.
        m_pSnapshot.reset();
        DoneLua();
        g_Config = nullptr;
    }

    TOK::IClassManager& Manager(bool bSnapshot) { return bSnapshot ? *m_pSnapshot : m_live; }

private:
    TOK::CLuaClassManager m_live;
    std::unique_ptr<TOK::IClassManager> m_pSnapshot;
};

void GetDescendants(benchmark::State& state)
{
    Hierarchy hierarchy;
    TOK::IClassManager& manager = hierarchy.Manager(state.range(0) != 0);
    // The two queries differ in size: C0 has the other 199 classes below it, C4 has 39 (C13 to
    // C15, C40 to C48 and C121 to C147).
    const BAS::StringKey root(ClassName(0).c_str());
    const BAS::StringKey middle(ClassName(4).c_str());
    TOK::ClassList list;
    for (auto _ : state) {
        manager.GetDescendants(root, list);
        manager.GetDescendants(middle, list);
        benchmark::DoNotOptimize(list.data());
    }
}

void IsDescendantOf(benchmark::State& state)
{
    Hierarchy hierarchy;
    TOK::IClassManager& manager = hierarchy.Manager(state.range(0) != 0);
    // One question is answered yes and one no: C0 ends the leaf's chain of parents, while C2 is
    // not on it.
    const BAS::StringKey leaf(ClassName(kClasses - 1).c_str());
    const BAS::StringKey root(ClassName(0).c_str());
    const BAS::StringKey other(ClassName(2).c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.IsDescendantOf(leaf, root));
        benchmark::DoNotOptimize(manager.IsDescendantOf(leaf, other));
    }
}

} // namespace

// Argument 0 picks the live manager and 1 the snapshot.
BENCHMARK(GetDescendants)->ArgName("snapshot")->Arg(0)->Arg(1);
BENCHMARK(IsDescendantOf)->ArgName("snapshot")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
