// The texture registry over a temporary folder: which file a name stands
// for, which registrations share an id, the switch to the dynamic texture
// manager, and unloading by id and by file.
#include "GFX/Textures/reTextureManager.h"

#include <gtest/gtest.h>

#include "GFX/Textures/reTextureVars.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/CountedTexture.h"
#include "tests/TOK/LogCapture.h"

using namespace GFX;

namespace {

// Each test gets a fresh registry over an empty temporary folder, which is why tests can count on
// ids starting at 0 and on exact entry counts.
class TextureRegistry : public DiskFolderFS {
protected:
    void SetUp() override
    {
        DiskFolderFS::SetUp();
        CreateTextureManager();
    }

    void TearDown() override
    {
        DestroyTextureManager();
        // The texture set is a global variable that outlives the fixture; a set left in place
        // would change how names resolve in the next test.
        g_varTextureSet.Set("");
        DiskFolderFS::TearDown();
    }

    // Dereferences the global pointer, so it must not be used once a test has destroyed the
    // registry.
    static TextureManager& Registry() { return *g_pTextureManager; }
    static TextureEntry& Entry(int32_t iId) { return Registry().GetLowLevel().GetEntry(iId); }
    static size_t EntryCount() { return Registry().GetLowLevel().GetEntryCount(); }

    LogCapture m_log;
};

TEST_F(TextureRegistry, NamesThatCannotBeTexturesAreRefused)
{
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // let the compiler deduce it.
    for (const char* szName : {static_cast<const char*>(nullptr), "", "Textures/", "/"}) {
        EXPECT_EQ(Registry().FindOrAddTexture(szName, TextureKind::Standalone), kNoTexture) << (szName ? szName : "null");
        EXPECT_EQ(Registry().FindOrAddExistingTexture(szName, TextureKind::Standalone), kNoTexture);
    }
    EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(TextureRegistry, NamesResolveToTheFirstFileOfTheirCandidates)
{
    for (const char* szFile : {"rock.dds", "plain.tga", "plain.dds", "Textures/Winter/ice.dds",
                               "Textures/Winter/snow.tga", "Textures/Winter/rock.tga"})
        MakeFile(szFile, "x");
    struct Case {
        const char* szSet;
        const char* szName;
        const char* szFile;
    };
    // The extension asked for does not decide the file: "rock.tga" finds rock.dds, and "plain.png"
    // finds plain.tga although plain.dds is there too. The plain path goes before the set's
    // folder, so with Winter chosen "rock.dds" is still the root file and not
    // Textures/Winter/rock.tga.
    const Case cases[] = {
        {"", "rock", "rock.dds"},
        {"", "rock.tga", "rock.dds"},
        {"", "plain.png", "plain.tga"},
        {"", "ice.tga", ""},
        {"Winter", "ice.tga", "Textures/Winter/ice.dds"},
        {"Winter", "snow", "Textures/Winter/snow.tga"},
        {"Winter", "rock.dds", "rock.dds"},
        {"Winter", "none", ""},
    };
    for (const Case& c : cases) {
        // ResolveTextureFile is static and reads the set at the time of the call, so one loop can
        // switch sets without registering anything.
        g_varTextureSet.Set(c.szSet);
        EXPECT_EQ(CTextureLowLevel::ResolveTextureFile(c.szName), c.szFile) << c.szSet << " " << c.szName;
    }
}

TEST_F(TextureRegistry, AFileIsResolvedOnceAtRegistration)
{
    MakeFile("Textures/Winter/ice.dds", "x");
    // Registered while no candidate exists, so the entry is kept with no file name.
    const int32_t iBefore = Registry().FindOrAddTexture("ice", TextureKind::Standalone);
    g_varTextureSet.Set("Winter");
    // The Winter set would now give this name a file, but a known name returns its old entry
    // unresolved. Only the new spelling "ice.tga" below goes through resolution again.
    EXPECT_EQ(Registry().FindOrAddTexture("ice", TextureKind::Standalone), iBefore);
    EXPECT_EQ(Entry(iBefore).fileName, "");
    const int32_t iAfter = Registry().FindOrAddTexture("ice.tga", TextureKind::Standalone);
    EXPECT_EQ(Entry(iAfter).fileName, "Textures/Winter/ice.dds");
    EXPECT_STREQ(Registry().GetTextureName(iAfter), "ice.tga");
}

// The key is the kind together with the exact spelling. Ids count up from 0 in order of
// registration: a.tga standalone 0, a.tga async 1, A.tga 2 and none.tga 3, which makes the four
// entries at the end.
TEST_F(TextureRegistry, EachKindAndSpellingHasAnIdOfItsOwn)
{
    MakeFile("a.tga", "x");
    const int32_t iStandalone = Registry().FindOrAddTexture("a.tga", TextureKind::Standalone);
    const int32_t iAsync = Registry().FindOrAddTexture("a.tga", TextureKind::Async);
    EXPECT_EQ(iStandalone, 0);
    EXPECT_EQ(iAsync, 1);
    EXPECT_EQ(Registry().FindOrAddTexture("a.tga", TextureKind::Standalone), iStandalone);
    EXPECT_EQ(Registry().FindOrAddTexture("a.tga", TextureKind::Async), iAsync);
    EXPECT_EQ(Registry().FindOrAddTexture("A.tga", TextureKind::Standalone), 2) << "names are taken as written";
    EXPECT_TRUE(Entry(iAsync).async);
    EXPECT_FALSE(Entry(iStandalone).async);
    const int32_t iNoFile = Registry().FindOrAddTexture("none.tga", TextureKind::Async);
    EXPECT_FALSE(Entry(iNoFile).async) << "nothing to read ahead: it goes on as standalone";
    EXPECT_EQ(Entry(iNoFile).size, BAS::Point(0, 0));
    EXPECT_EQ(EntryCount(), 4u);
}

// On first registration only a file ending in lower-case .dds goes to the dynamic manager. The
// check on a repeated dynamic request ignores case, so c.DDS switches the second time it is asked
// for, while a.tga does not switch at all.
TEST_F(TextureRegistry, DynamicEntriesAreDdsFilesAndAnyCaseSwitchesOnSecondAsking)
{
    for (const char* szFile : {"a.tga", "b.dds", "c.DDS"})
        MakeFile(szFile, "x");
    EXPECT_FALSE(Entry(Registry().FindOrAddTexture("a.tga", TextureKind::Dynamic)).dtm);
    EXPECT_TRUE(Entry(Registry().FindOrAddTexture("b.dds", TextureKind::Dynamic)).dtm);
    EXPECT_FALSE(Entry(Registry().FindOrAddTexture("b.dds", TextureKind::Standalone)).dtm);

    const int32_t iCaps = Registry().FindOrAddTexture("c.DDS", TextureKind::Dynamic);
    EXPECT_FALSE(Entry(iCaps).dtm);
    CountedTexture texture;
    // A texture is planted in the entry to show that the switch releases it: the count falls to 0
    // because the entry held the only reference.
    Entry(iCaps).texture = texture.Give();
    EXPECT_EQ(Registry().FindOrAddTexture("c.DDS", TextureKind::Dynamic), iCaps);
    EXPECT_TRUE(Entry(iCaps).dtm);
    EXPECT_EQ(texture.Refs(), 0u) << "the manager serves it from now on";
    EXPECT_EQ(m_log.Take("LowLevel::warring: texture c.DDS switched to DTM").size(), 1u);
    // A third request for c.DDS finds it already switched and must not log again.
    Registry().FindOrAddTexture("c.DDS", TextureKind::Dynamic);
    Registry().FindOrAddTexture("a.tga", TextureKind::Dynamic);
    EXPECT_TRUE(m_log.Take("switched to DTM").empty());
}

TEST_F(TextureRegistry, ExistingTexturesAreKnownNamesOrFilesOnDisk)
{
    MakeFile("sky.top.tga", "x");
    EXPECT_EQ(Registry().FindOrAddExistingTexture("sky.water.tga", TextureKind::Async), kNoTexture);
    // A refusal leaves no entry behind; otherwise the name would count as known on the next
    // request.
    EXPECT_EQ(EntryCount(), 0u);
    const int32_t iFile = Registry().FindOrAddExistingTexture("sky.top.tga", TextureKind::Async);
    EXPECT_NE(iFile, kNoTexture);
    // "ghost" has no file, but registering it makes the name known. The async request is then
    // accepted and gets a separate id.
    const int32_t iGhost = Registry().FindOrAddTexture("ghost", TextureKind::Dynamic);
    const int32_t iGhostAsync = Registry().FindOrAddExistingTexture("ghost", TextureKind::Async);
    EXPECT_NE(iGhostAsync, kNoTexture) << "known under another kind";
    EXPECT_NE(iGhostAsync, iGhost);
    EXPECT_EQ(Registry().GetLowLevel().FindTexture("ghost"), iGhost) << "the dynamic key is looked up first";
}

TEST_F(TextureRegistry, UnloadingDropsTheTextureOfTheIdOrOfTheFilesLatestId)
{
    MakeFile("rock.dds", "x");
    // Two spellings, one file: both entries resolve to rock.dds, and the lookup by file answers
    // with the one registered last.
    const int32_t iFirst = Registry().FindOrAddTexture("rock", TextureKind::Standalone);
    const int32_t iLatest = Registry().FindOrAddTexture("rock.dds", TextureKind::Standalone);
    EXPECT_EQ(Registry().FindTextureByFile("rock.dds"), iLatest);
    EXPECT_EQ(Registry().FindTextureByFile("rock"), kNoTexture) << "by file, not by name";
    // These objects live on the test's stack, so the registry has to let go of both before the
    // test body ends.
    CountedTexture first, latest;
    Entry(iFirst).texture = first.Give();
    Entry(iLatest).texture = latest.Give();

    // Ids out of range and files nobody registered are ignored. Both textures keep their one
    // reference, hence the sum of 2.
    Registry().UnloadTexture(kNoTexture);
    Registry().UnloadTexture(99);
    for (const char* szFile : {static_cast<const char*>(nullptr), "", "none.dds", "rock"})
        Registry().UnloadTextureByFile(szFile);
    EXPECT_EQ(first.Refs() + latest.Refs(), 2u);

    Registry().UnloadTextureByFile("rock.dds");
    EXPECT_EQ(latest.Refs(), 0u);
    EXPECT_EQ(Entry(iLatest).texture, nullptr);
    EXPECT_EQ(first.Refs(), 1u);
    Registry().UnloadTexture(iFirst);
    EXPECT_EQ(first.Refs(), 0u);
    EXPECT_EQ(EntryCount(), 2u) << "entries stay";
}

TEST_F(TextureRegistry, TheRegistryGivesBackWhatItHoldsWhenDestroyed)
{
    MakeFile("a.tga", "x");
    CountedTexture texture;
    Entry(Registry().FindOrAddTexture("a.tga", TextureKind::Standalone)).texture = texture.Give();
    // TearDown calls DestroyTextureManager once more after this, so it must accept a registry that
    // is already gone.
    DestroyTextureManager();
    EXPECT_EQ(texture.Refs(), 0u);
    EXPECT_EQ(g_pTextureManager, nullptr);
}

} // namespace
