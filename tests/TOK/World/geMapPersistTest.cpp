/*
 * Checks the saved form of a map byte by byte, through a save and load round trip, and by feeding
 * in damaged bytes. Small builders spell out the expected bytes by hand, so a change of field
 * order in CMap::Persist shows up here. Objects are made as a registered test type, because
 * loading has to create them again from the id in the stream. Load takes the map out of the
 * session, so whatever is to be saved has to be placed before it runs.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/LeakCheck.h"
#include "tests/TOK/MapFixture.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geMapEnum.h"

using BAS::Box;
using BAS::Point;
using TOK::GameObject;

namespace {

constexpr uint32_t kSavedObjectId = BAS::PersistCode("tobj");

// A game object that saves its position and nothing else.
class SavedObject : public GameObject {
public:
    SavedObject() : GameObject(new TOK::CLuaClassInstance(BAS::StringKey("MapTestObject"), -1), false) {}
    // The same calls serve saving and loading, so their order is the format; NewSaved builds the
    // same three numbers by hand.
    void Persist(BAS::IPersistStream& stream) override
    {
        stream.Persist(m_ptPos.x);
        stream.Persist(m_ptPos.y);
        stream.Persist(m_ptPos.z);
    }
    uint32_t GetPersistId() override { return kSavedObjectId; }
};

// Registered during static initialisation, before any test runs, so that a load finds the factory
// for the id.
const BAS::PersistRegistration s_savedObject(kSavedObjectId, []() -> BAS::IPersistent* { return new SavedObject; });

class MapPersistTest : public MapFixture {
protected:
    // Flags go on first, so the object is filed with them. With kInvalidPos it is never placed and
    // stays in the detached set.
    GameObject* PlaceSaved(const Point& pt, uint32_t uFlags)
    {
        GameObject* p = new SavedObject;
        p->SetEnumFlags(uFlags);
        if (!(pt == TOK::kInvalidPos)) p->PlaceAt(pt);
        return p;
    }

    // Loads with no map in the session, as a save is read.
    std::unique_ptr<TOK::CMap> Load(const std::string& strBytes)
    {
        m_session.m_pMain = nullptr;
        auto pMap = std::make_unique<TOK::CMap>();
        // When Persist throws on damaged bytes, the unique_ptr destroys the half-loaded map on the
        // way out.
        LoadBytes(strBytes, [&](BAS::IPersistStream& s) { pMap->Persist(s); });
        return pMap;
    }

    std::string Save(TOK::CMap& map)
    {
        return SaveBytes([&](BAS::IPersistStream& s) { map.Persist(s); });
    }
};

std::string I32(int32_t i) { return U32Bytes(static_cast<uint32_t>(i)); }

// The bytes of a one-slot map of 1600 x 1600 with the given slot body and
// detached part.
std::string OneSlotMap(const std::string& strEntries, const std::string& strDetached, uint32_t uColumns = 1)
{
    // In order: map size, slot size, columns, rows, the slot's union and entries, the slot's box,
    // the detached part. The tests below cut and patch at byte offsets into this layout, so they
    // move with any change to it.
    return I32(1600) + I32(1600) + I32(0x7FFFFFFF) + I32(1600) + I32(1600) + I32(0) + U32Bytes(uColumns) +
           U32Bytes(1) + strEntries + I32(0) + I32(0) + I32(0x7FFFFFFF) + I32(1600) + I32(1600) + I32(0x7FFFFFFF) +
           strDetached;
}

std::string NewSaved(int32_t x, int32_t y)
{
    // An object that was never placed is written as -1 on all three axes; a placed one has
    // 0x7FFFFFFF as its height.
    return U32Bytes(kSavedObjectId) + I32(x) + I32(y) + I32(x == -1 ? -1 : 0x7FFFFFFF);
}

TEST_F(MapPersistTest, BytesOfAOneSlotMapFollowTheFieldOrder)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    PlaceSaved(Point(5, 6), 0x41);
    PlaceSaved(TOK::kInvalidPos, 0x2);
    // A slot entry has its flags before the object, a detached one after it. The first 0x41 is the
    // slot's union, the second the entry's own flags.
    const std::string strExpected =
        OneSlotMap(U32Bytes(0x41) + U32Bytes(1) + U32Bytes(0x41) + NewSaved(5, 6),
                   U32Bytes(1) + NewSaved(-1, -1) + U32Bytes(0x2));
    EXPECT_EQ(Save(map), strExpected);
}

TEST_F(MapPersistTest, SaveLoadSaveGivesEqualBytesAndRestoresSlotIndexesAndFiling)
{
    TOK::CMap& map = MakeMap(4800, 3300);
    for (int i = 0; i < 40; ++i) PlaceSaved(Point(97 * i, 83 * i % 3300), 1u << (i % 5));
    // Filed in slot 1 and then moved off the map, so its saved position no longer tells which slot
    // it belongs to.
    GameObject* stray = PlaceSaved(Point(2000, 100), 0x8);
    stray->PlaceAt(Point(-500, 100));
    // Loaded objects get new handles here, so one detached object keeps the
    // set's order (by handle) independent of them.
    PlaceSaved(TOK::kInvalidPos, 0x10);
    Box box;
    // Empties the dirty box, so the whole-map box found after saving can only come from the save.
    ASSERT_TRUE(map.TakeMinimapDirtyBox(box));
    const std::string strSaved = Save(map);
    EXPECT_TRUE(map.TakeMinimapDirtyBox(box));
    EXPECT_EQ(box, Box(Point(0, 0), Point(4800, 3300)));

    std::unique_ptr<TOK::CMap> pLoaded = Load(strSaved);
    // Equal bytes mean that entry order, flags, unions and the stray's slot all survived the load.
    EXPECT_EQ(Save(*pLoaded), strSaved);
    EXPECT_EQ(pLoaded->GetColumns(), 3u);
    EXPECT_EQ(pLoaded->GetRows(), 3u);
    size_t uFiled = 0;
    for (const TOK::CMapSlot& slot : pLoaded->GetSlots())
        for (size_t i = 0; i < slot.m_entries.size(); ++i, ++uFiled) {
            GameObject& object = *slot.m_entries[i].pObject;
            EXPECT_EQ(object.m_idxMapSlot, int16_t(i));
            EXPECT_EQ(pLoaded->GetEnumFlags(object), slot.m_entries[i].uFlags);
        }
    // The 40 objects of the loop and the stray.
    EXPECT_EQ(uFiled, 41u);
    const TOK::CMapSlot& strayHome = pLoaded->GetSlots()[1];
    GameObject* pLoadedStray = nullptr;
    // The stray is the one object with a negative x.
    for (const TOK::MapEntry& e : strayHome.m_entries)
        if (e.pObject->m_ptPos.x < 0) pLoadedStray = e.pObject;
    ASSERT_NE(pLoadedStray, nullptr);
    EXPECT_EQ(pLoaded->GetEnumFlags(*pLoadedStray), 0x8u);
    TOK::MapObjectList detached;
    pLoaded->CollectDetached(detached, 0, TOK::kAnyEnumFlags);
    EXPECT_EQ(detached.size(), 1u);
    EXPECT_TRUE(pLoaded->TakeBillboardDirtyBox(box));
    EXPECT_EQ(box, Box(Point(0, 0), Point(4800, 3300)));
}

TEST_F(MapPersistTest, TheDetachedSetIsSavedInHandleOrder)
{
    TOK::CMap& map = MakeMap(1600, 1600);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) objects.push_back(PlaceSaved(TOK::kInvalidPos, 0x100 + i));
    // Handles need not rise in the order of creation, so the expected order is made by sorting on
    // them.
    std::sort(objects.begin(), objects.end(),
              [](GameObject* a, GameObject* b) { return a->m_handle.m_value < b->m_handle.m_value; });
    std::string strDetached = U32Bytes(6);
    for (GameObject* p : objects) strDetached += NewSaved(-1, -1) + U32Bytes(map.GetEnumFlags(*p));
    const std::string strSaved = Save(map);
    // The detached part comes last in the stream, so only the tail is compared.
    EXPECT_EQ(strSaved.substr(strSaved.size() - strDetached.size()), strDetached);
    TOK::MapObjectList detached;
    map.CollectDetached(detached, 0, TOK::kAnyEnumFlags);
    EXPECT_EQ(detached, objects);
}

TEST_F(MapPersistTest, DamagedFormsAreRefused)
{
    const std::string strGood = OneSlotMap(U32Bytes(1) + U32Bytes(1) + U32Bytes(1) + NewSaved(5, 5), U32Bytes(0));
    // The undamaged form must load, or the refusals below could come from a mistake in the
    // builder.
    EXPECT_NO_THROW(Load(strGood));
    const std::string strZeroWidth = I32(0) + strGood.substr(4);
    // Bytes 12 to 15 hold the slot width, changed here from 1600 to 100.
    const std::string strSmallCell = strGood.substr(0, 12) + I32(100) + strGood.substr(16);
    // The second entry refers back to object 0, so one object would sit twice in the slot; the
    // next case puts it in a slot and in the detached set.
    const std::string strTwice = OneSlotMap(U32Bytes(1) + U32Bytes(2) + U32Bytes(1) + NewSaved(5, 5) + U32Bytes(1) +
                                                U32Bytes(BAS::Persist::kObjectBackTag) + U32Bytes(0),
                                            U32Bytes(0));
    const std::string strTwiceDetached = OneSlotMap(U32Bytes(1) + U32Bytes(1) + U32Bytes(1) + NewSaved(5, 5),
                                                    U32Bytes(1) + U32Bytes(BAS::Persist::kObjectBackTag) +
                                                        U32Bytes(0) + U32Bytes(0));
    const std::string strNull =
        OneSlotMap(U32Bytes(1) + U32Bytes(1) + U32Bytes(1) + U32Bytes(BAS::Persist::kNullTag), U32Bytes(0));
    // 40000 is more than an int16_t slot index can count.
    const std::string strTooMany = OneSlotMap(U32Bytes(1) + U32Bytes(40000), "");
    const std::string strDetachedUnflagged = OneSlotMap(U32Bytes(0) + U32Bytes(0), U32Bytes(1) + NewSaved(-1, -1));
    std::string strOffGrid = strGood;
    // Twelve bytes from the end begins the max y of the slot's box, ahead of its height and the
    // detached count; the changed box no longer fits the grid.
    strOffGrid[strOffGrid.size() - 12] = 1;
    const std::string cases[] = {strZeroWidth, strSmallCell,          OneSlotMap(U32Bytes(0) + U32Bytes(0), U32Bytes(0), 2),
                                 strTwice,     strTwiceDetached,      strNull,
                                 strTooMany,   strOffGrid,            strGood.substr(0, strGood.size() - 2),
                                 strDetachedUnflagged};
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_THROW(Load(cases[i]), BAS::Exception) << i;
    // Some forms fail after an object has been read, and it must be freed with the refused map.
    EXPECT_FALSE(LeaksFound());
}

} // namespace
