// Player relations, their derived masks and the 'dipl' bytes.
#include <memory>

#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geDiplomacy.h"

#include <gtest/gtest.h>

namespace {

using TOK::Diplomacy;

// Each player owns one of the top four bits, player p having 0x10000000 shifted left by p, and
// masks of enemies and neutrals are built from these bits. The tests set relations and read the
// masks back, then compare the saved bytes word by word. A relation goes one way only: it changes
// the masks of its first player and leaves those of the second alone.
TEST(DiplomacyTest, NewDiplomacyIsAllNeutral)
{
    Diplomacy diplomacy;
    EXPECT_EQ(diplomacy.GetPlayerCount(), 4);
    EXPECT_EQ(diplomacy.GetAllPlayersMask(), 0xF0000000u);
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(diplomacy.GetEnemies(p), 0u);
        // A player counts among his own neutrals, so all four bits are set.
        EXPECT_EQ(diplomacy.GetNeutrals(p), 0xF0000000u);
        EXPECT_EQ(diplomacy.GetPlayerMask(p), 0x10000000u << p);
    }
}

TEST(DiplomacyTest, RelationsDriveTheMasks)
{
    Diplomacy diplomacy;
    diplomacy.SetRelation(0, 1, Diplomacy::kEnemies);
    EXPECT_EQ(diplomacy.GetEnemies(0), 0x20000000u);
    EXPECT_EQ(diplomacy.GetEnemies(1), 0u) << "directed";
    EXPECT_EQ(diplomacy.GetNeutrals(1), 0xF0000000u);
    diplomacy.SetRelation(1, 0, Diplomacy::kEnemies);
    EXPECT_EQ(diplomacy.GetEnemies(1), 0x10000000u);
    // Player 1's bit, 0x20000000, has left the full 0xF0000000.
    EXPECT_EQ(diplomacy.GetNeutrals(0), 0xD0000000u);
    EXPECT_EQ(diplomacy.GetNeutrals(1), 0xE0000000u);

    diplomacy.SetRelation(2, 3, 2);
    EXPECT_EQ(diplomacy.GetEnemies(2), 0u);
    EXPECT_EQ(diplomacy.GetNeutrals(2), 0x70000000u) << "another value counts in neither mask";
    EXPECT_EQ(diplomacy.GetRelation(2, 3), 2u);

    diplomacy.SetRelation(0, 1, Diplomacy::kNeutral);
    diplomacy.SetRelation(1, 0, Diplomacy::kNeutral);
    EXPECT_EQ(diplomacy.GetEnemies(0), 0u);
    EXPECT_EQ(diplomacy.GetNeutrals(0), 0xF0000000u);
}

TEST(DiplomacyTest, PlayersOutsideTheFourAreRefused)
{
    Diplomacy diplomacy;
    // Covers both sides of the range 0 to 3. Such a player is tried as first and as second
    // argument, and every query about him answers 0.
    for (int32_t p : {-1, 4, 28, 1000}) {
        diplomacy.SetRelation(p, 0, 1);
        diplomacy.SetRelation(0, p, 1);
        EXPECT_EQ(diplomacy.GetEnemies(p), 0u) << p;
        EXPECT_EQ(diplomacy.GetNeutrals(p), 0u) << p;
        EXPECT_EQ(diplomacy.GetPlayerMask(p), 0u) << p;
        EXPECT_EQ(diplomacy.GetRelation(p, 0), 0u) << p;
    }
    EXPECT_EQ(diplomacy.GetEnemies(0), 0u);
}

TEST(DiplomacyTest, BytesAndRoundTrip)
{
    Diplomacy diplomacy;
    diplomacy.SetRelation(0, 1, 1);
    diplomacy.SetRelation(3, 2, 1);
    std::string strBytes = SaveBytes([&](BAS::IPersistStream& s) { diplomacy.Persist(s); });
    // Four enemy masks come first, then four neutral masks, then the relations as a 4 by 4 table
    // with the first player as the row: 24 words in all.
    std::string strExpected = U32Bytes(0x20000000) + U32Bytes(0) + U32Bytes(0) + U32Bytes(0x40000000) +
                              U32Bytes(0xD0000000) + U32Bytes(0xF0000000) + U32Bytes(0xF0000000) +
                              U32Bytes(0xB0000000);
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < 4; ++b)
            strExpected += U32Bytes((a == 0 && b == 1) || (a == 3 && b == 2) ? 1 : 0);
    EXPECT_EQ(strBytes, strExpected);

    // Made through the factory by its id, which shows that the class is registered for loading.
    std::unique_ptr<BAS::IPersistent> pMade(BAS::GetPersistFactory()->Create(Diplomacy::kPersistId));
    auto* pLoaded = dynamic_cast<Diplomacy*>(pMade.get());
    ASSERT_NE(pLoaded, nullptr);
    LoadBytes(strBytes, [&](BAS::IPersistStream& s) { pLoaded->Persist(s); });
    EXPECT_EQ(pLoaded->GetEnemies(3), 0x40000000u);
    EXPECT_EQ(SaveBytes([&](BAS::IPersistStream& s) { pLoaded->Persist(s); }), strBytes);

    // The masks are taken as saved, not recomputed.
    std::string strOdd = strBytes;
    // The first word is player 0's enemy mask. The relation table stays as it was and no longer
    // agrees with it.
    strOdd.replace(0, 4, U32Bytes(0x12345678));
    Diplomacy odd;
    LoadBytes(strOdd, [&](BAS::IPersistStream& s) { odd.Persist(s); });
    EXPECT_EQ(odd.GetEnemies(0), 0x12345678u);
}

} // namespace
