// The live manager and the snapshot answer alike from one hierarchy; the
// records read every property as the class tables give it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/TOK/ClassFixture.h"
#include "TOK/Script/luaClassNames.h"
#include "TOK/Script/luaStaticClassManager.h"

namespace {

using namespace TOK;

// Base -> A, B; A, B -> AB; A -> Leaf; Kinds: TrailObject -> Trail.
constexpr const char* kHierarchy = R"(
DefineClass("Base", {}, { __enumflags = 6 })
DefineClass("A", { "Base" }, { __enumflags = 3, small_obj = 2 })
DefineClass("B", { "Base" }, { no_culling = true, ShadowBias = "soft", ParSystem = 7 })
DefineClass("AB", { "A", "B" }, { sort_key = 4 })
DefineClass("Leaf", { "A" }, {})
DefineClass("TrailObject", {}, {})
DefineClass("Trail", { "TrailObject" }, { entity = "NoSuchEntity" })
)";

// Sorts unless told not to, so a test compares the names and not the order in which a manager
// listed them; pass false where the order is itself under test.
std::vector<std::string> Names(ClassList list, bool bSorted = true)
{
    std::vector<std::string> names;
    for (BAS::StringKey cls : list) names.emplace_back(cls.c_str());
    if (bSorted) std::sort(names.begin(), names.end());
    return names;
}

using Names_t = std::vector<std::string>;

// Holds both managers over one set of class tables. The order in SetUp matters: the hierarchy has
// to be defined before the snapshot is made, because the snapshot does not see later classes,
// while m_live reads the tables as they stand at the call.
class ClassManagerTest : public ClassFixture {
protected:
    void SetUp() override
    {
        ClassFixture::SetUp();
        Run(kHierarchy);
        m_pSnapshot.reset(NewStaticClassManager());
    }

    CLuaClassManager m_live;
    std::unique_ptr<IClassManager> m_pSnapshot;
};

TEST_F(ClassManagerTest, BothManagersAnswerTheHierarchy)
{
    struct Case {
        const char* szClass;
        Names_t parents, children, ancestors, descendants;
    };
    // Descendants take in all levels and name a class once: AB is reached through both A and B but
    // listed a single time under Base.
    const Case cases[] = {
        {"Base", {}, {"A", "B"}, {}, {"A", "AB", "B", "Leaf"}},
        {"A", {"Base"}, {"AB", "Leaf"}, {"Base"}, {"AB", "Leaf"}},
        {"AB", {"A", "B"}, {}, {"A", "B", "Base"}, {}},
        {"Missing", {}, {}, {}, {}},
    };
    for (IClassManager* pManager : {static_cast<IClassManager*>(&m_live), m_pSnapshot.get()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szClass);
            // One list serves all four calls, so each must replace what is there: Base has the
            // children A and B and then no ancestors.
            ClassList list;
            pManager->GetParents(c.szClass, list);
            EXPECT_EQ(Names(list), c.parents);
            pManager->GetChildren(c.szClass, list);
            EXPECT_EQ(Names(list), c.children);
            pManager->GetAncestors(c.szClass, list);
            EXPECT_EQ(Names(list), c.ancestors);
            pManager->GetDescendants(c.szClass, list);
            EXPECT_EQ(Names(list), c.descendants);
            EXPECT_EQ(pManager->HasDescendants(c.szClass), !c.descendants.empty());
        }
        EXPECT_TRUE(pManager->ClassExists("Leaf"));
        EXPECT_FALSE(pManager->ClassExists("Missing"));
        // IsKindOf holds between a name and itself even where no such class exists. IsDescendantOf
        // is strict, so Base is not its own descendant.
        EXPECT_TRUE(pManager->IsKindOf("Missing", "Missing"));
        EXPECT_TRUE(pManager->IsKindOf("Leaf", "Base"));
        EXPECT_FALSE(pManager->IsDescendantOf("Base", "Base"));
        EXPECT_FALSE(pManager->IsDescendantOf("B", "A"));
        EXPECT_TRUE(pManager->IsDescendantOfAny("AB", {"Leaf", "B"}));
        EXPECT_FALSE(pManager->IsDescendantOfAny("AB", {}));
        EXPECT_TRUE(pManager->IsKindOfAny("B", {"Leaf", "B"}));
        EXPECT_FALSE(pManager->IsKindOfAny("B", {"Leaf", "A"}));
    }
}

TEST_F(ClassManagerTest, LiveManagerReadsRawTablesAsTheyAre)
{
    Run(R"(
game.g_Classes.Raw = { __parents = { "A", "B", 5 }, __ancestors = { A = true, Base = true, Off = false } }
game.g_Classes.Broken = { GetChildren = function() error("boom") end, GetDescendents = function() return 5 end }
game.g_Classes.NoLists = { __parents = 1 }
)");
    ClassList list;
    m_live.GetParents("Raw", list);
    // The 5 is left out because it is not a string, and the order of the script's list is kept.
    EXPECT_EQ(Names(list, false), (Names_t{"A", "B"}));
    m_live.GetAncestors("Raw", list);
    // The list takes the keys of __ancestors whatever their values, so Off is in it.
    // IsDescendantOf looks at the value, and false means no.
    EXPECT_EQ(Names(list), (Names_t{"A", "Base", "Off"}));
    EXPECT_FALSE(m_live.IsDescendantOf("Raw", "Off"));
    // A script error, a result that is not a table and a member that is not a list all read as
    // empty instead of failing the caller.
    m_live.GetChildren("Broken", list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(m_live.HasDescendants("Broken"));
    m_live.GetParents("NoLists", list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(m_live.IsDescendantOf("NoLists", "A"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassManagerTest, ClassesAddedLaterAreOnlyLive)
{
    Run("DefineClass('Late', { 'Leaf' }, {})");
    EXPECT_TRUE(m_live.ClassExists("Late"));
    EXPECT_FALSE(m_pSnapshot->ClassExists("Late"));
    ClassList list;
    // Late hangs below Leaf and so below A, yet the snapshot still gives the two descendants it
    // was made with.
    m_pSnapshot->GetDescendants("A", list);
    EXPECT_EQ(Names(list), (Names_t{"AB", "Leaf"}));
}

TEST_F(ClassManagerTest, SnapshotWalksClassesInNameOrder)
{
    struct Collect : IClassEnum {
        void OnClass(BAS::StringKey cls) override { names.emplace_back(cls.c_str()); }
        Names_t names;
    } all, descendants;
    m_pSnapshot->EnumClasses(all);
    EXPECT_TRUE(std::is_sorted(all.names.begin(), all.names.end()));
    // The bundled base classes and the seven above, TrailObject among both.
    EXPECT_EQ(all.names.size(), 35u);
    m_pSnapshot->EnumDescendants("A", descendants);
    // Compared unsorted, so this also holds the descendant walk to name order.
    EXPECT_EQ(descendants.names, (Names_t{"AB", "Leaf"}));
}

TEST_F(ClassManagerTest, MissingScriptTablesReadAsAbsent)
{
    for (const char* szScript : {"game.g_Classes = 5", "game = 5", "game = nil"}) {
        SCOPED_TRACE(szScript);
        Run(std::string("local saved = game; ") + szScript + "; _G.saved_game = saved");
        // Starts with an entry, so a call that gives up early without clearing the list would
        // show.
        ClassList list{"x"};
        EXPECT_FALSE(m_live.ClassExists("A"));
        m_live.GetAncestors("A", list);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(m_live.GetIntMember("A", "__enumflags"), -1);
        EXPECT_EQ(lua_gettop(L), 0);
        Run("game = saved_game; if type(game) ~= 'table' then error('lost') end; game.g_Classes = game.g_Classes");
    }
}

TEST_F(ClassManagerTest, MemberQueriesReadRawTypedValues)
{
    Run("game.g_Classes.B.flag_on = true; game.g_Classes.B.flag_off = false; game.g_Classes.B.fn = print");
    struct Case {
        const char* szClass;
        const char* szKey;
        int iInt;
        const char* szString;
    };
    // Booleans read as 1 and 0, so -1 tells a missing or unsuitable value from false. The string
    // read does not convert numbers: ParSystem is 7 and gives empty text.
    const Case cases[] = {
        {"A", "__enumflags", 3, ""}, {"B", "flag_on", 1, ""},   {"B", "flag_off", 0, ""},
        {"B", "ShadowBias", -1, "soft"}, {"B", "ParSystem", 7, ""}, {"B", "missing", -1, ""},
        {"Missing", "x", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szClass) + "." + c.szKey);
        EXPECT_EQ(m_live.GetIntMember(c.szClass, c.szKey), c.iInt);
        EXPECT_EQ(m_live.GetStringMember(c.szClass, c.szKey), c.szString);
    }
    EXPECT_TRUE(m_live.IsNumberMember("B", "ParSystem"));
    EXPECT_TRUE(m_live.IsStringMember("B", "ShadowBias"));
    EXPECT_TRUE(m_live.IsFunctionMember("B", "fn"));
    EXPECT_FALSE(m_live.IsFunctionMember("B", "ShadowBias"));
    // Members of the metatable are not seen.
    Run("setmetatable(game.g_Classes.Leaf, { __index = { hidden = 1 } })");
    EXPECT_EQ(m_live.GetIntMember("Leaf", "hidden"), -1);
}

TEST_F(ClassManagerTest, RecordsReadEveryProperty)
{
    Run("game.ReloadStaticClasses(1, 2)");
    const StaticClassInfo* a = LookupStaticClassInfo("A");
    const StaticClassInfo* b = LookupStaticClassInfo("B");
    const StaticClassInfo* trail = LookupStaticClassInfo("Trail");
    ASSERT_TRUE(a && b && trail);
    // The script gave small_obj as 2, and a number does not count as true here; further down the
    // value true sets it. ParSystem is likewise a number where text is wanted, and reads as empty.
    EXPECT_FALSE(a->small_obj);
    EXPECT_EQ(a->enumflags, 3);
    EXPECT_EQ(a->sort_key, -1);
    EXPECT_TRUE(b->no_culling);
    EXPECT_EQ(b->ShadowBias, "soft");
    EXPECT_EQ(b->ParSystem, "");
    EXPECT_TRUE(trail->is_TrailObject);
    EXPECT_TRUE(LookupStaticClassInfo("TrailObject")->is_TrailObject);
    EXPECT_FALSE(b->is_TrailObject);
    EXPECT_EQ(trail->entity, nullptr);
    EXPECT_EQ(LookupStaticClassInfo("AB")->sort_key, 4);
    // AB sets no flags of its own: the 3 is that of A, its first parent, and not the 6 of Base.
    EXPECT_EQ(LookupStaticClassInfo("AB")->enumflags, 3);

    Run("game.g_Classes.A.fade_distance_max = 120; game.g_Classes.A.small_obj = true; game.ReloadStaticClasses()");
    // A reload writes into the existing record. Pointers taken before it, such as a, stay valid
    // and show the new values, which code that keeps a StaticClassInfo pointer depends on.
    EXPECT_EQ(LookupStaticClassInfo("A"), a);
    EXPECT_EQ(a->fade_distance_max, 120);
    EXPECT_TRUE(a->small_obj);
}

TEST_F(ClassManagerTest, CommonEnumFlagsAndExpansion)
{
    Run("game.ReloadStaticClasses()");
    SetClassManager(NewStaticClassManager());
    // The flags are and-ed: 6 & 3 = 2. An empty list gives 0 and not a value with all bits set.
    EXPECT_EQ(GetCommonEnumFlags({"Base", "A"}), 2);
    EXPECT_EQ(GetCommonEnumFlags({}), 0);
    // Leaf and Trail have no entity and no descendants; House has an entity
    // name whose entity is not loaded here.
    EXPECT_EQ(Names(ExpandClassListWithDescendants({"Leaf", "A"}), false), (Names_t{"A"}));
    // Descendants go in before the class itself, so Base is last. A has no entity either but stays
    // because it has descendants.
    const Names_t expanded = Names(ExpandClassListWithDescendants({"Base"}), false);
    EXPECT_EQ(expanded.back(), "Base");
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), "A"), 1);
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), "Leaf"), 0);
}

TEST_F(ClassManagerTest, SplitsClassNameLists)
{
    SetClassManager(NewStaticClassManager());
    struct Case {
        const char* szText;
        Names_t classes;
        const char* szError;
    };
    // Commas and blanks both separate, in runs of any mix, and produce no empty names. Unknown
    // names are left out of the list and joined with ", " in the error text.
    const Case cases[] = {
        {"A, B,AB  Leaf", {"A", "B", "AB", "Leaf"}, ""},
        {"A, Nope,B", {"A", "B"}, "Nope"},
        {" Nope Other ,A,", {"A"}, "Nope, Other"},
        {"", {}, ""},
        {" ,, ", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        ClassList list;
        // Starts with text, so a list without unknown names has to clear it.
        std::string strError = "stale";
        SplitKnownClassNames(c.szText, list, strError);
        EXPECT_EQ(Names(list, false), c.classes);
        EXPECT_EQ(strError, c.szError);
        EXPECT_EQ(Names(ParseClassNameList(c.szText), false), c.classes);
    }
}

// A snapshot keeps what a text was cut into; a class defined afterwards is
// seen by the next snapshot, and at once by the live manager, which keeps
// nothing.
TEST_F(ClassManagerTest, KeptClassNameListsFollowTheManager)
{
    // Returns both outputs, so a kept result must bring back its error text as well as its
    // classes.
    const auto split = [](const char* szText) {
        ClassList list;
        std::string strError;
        SplitKnownClassNames(szText, list, strError);
        return std::pair(Names(list, false), strError);
    };
    const auto before = std::pair(Names_t{"A"}, std::string("Later"));
    const auto after = std::pair(Names_t{"A", "Later"}, std::string());
    std::unique_ptr<IClassManager> pFirst(NewStaticClassManager());
    SetClassManager(pFirst.get());
    EXPECT_EQ(split("A, Later"), before);
    Run(R"(DefineClass("Later", {}, {}))");
    EXPECT_EQ(split("A, Later"), before) << "the snapshot predates the class";
    // The old snapshot is deleted here while the global manager still names it, so nothing may
    // split a text until the next line has set the new one.
    pFirst.reset(NewStaticClassManager());
    SetClassManager(pFirst.get());
    EXPECT_EQ(split("A, Later"), after) << "a new snapshot, perhaps at the old one's address";
    SetClassManager(&m_live);
    // No new manager is set from here on: the live one has to notice both the removal and the
    // return of the class by itself.
    Run(R"(game.g_Classes.Later = nil)");
    EXPECT_EQ(split("A, Later"), before);
    Run(R"(DefineClass("Later", {}, {}))");
    EXPECT_EQ(split("A, Later"), after);
    // m_live ends with the fixture, so the global pointer must not go on naming it.
    SetClassManager(nullptr);
}

} // namespace
