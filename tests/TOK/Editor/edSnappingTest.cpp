// Snapping a dropped object onto a neighbour's matching spot: the fitness
// of a pair over each tolerance's edge, the search over spot names and
// ties, moving and facing, and the colours of spot names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/TOK/Editor/EditorRealmFixture.h"
#include "tests/TOK/World/SpotEntity.h"
#include "TOK/Editor/edSnapping.h"
#include "TOK/World/geObjectFlags.h"

namespace {

// Tests snapping in three layers: SnapFitness weighs one pair of spots, FindSnap looks for the
// best pair among an object's neighbours and leaves the object in place, and SnapObject applies
// the result if it is good enough. A lower fitness is a better match, and no value means the pair
// cannot match at all. The helper builds a candidate with heading 0 and scale 100 by default, so
// that a row of the table changes only what it tests.
EDIT::SnapRecord At(const BAS::Point& pos, int32_t iAngle = 0, int32_t iScale = 100)
{
    EDIT::SnapRecord record;
    record.pos = pos;
    record.iAngle = iAngle;
    record.iScale = iScale;
    return record;
}

TEST(SnapFitness, EachToleranceEndsAtItsEdge)
{
    struct Case {
        const char* szWhat;
        BAS::Point spot;
        int32_t iAngle, iScale;
        EDIT::SnapRecord candidate;
        std::optional<int64_t> fitness;
    };
    const BAS::Point o(1000, 1000, 500);
    // The expected value is distance or height difference, plus three times the angle in degrees,
    // plus twice the scale ratio in percent, divided by 7 with the rest cut. A perfect pair thus
    // gives 200 / 7 = 28 and not 0. Limits are inclusive: offsets of 600 and 800 make exactly 1000
    // and pass, while one unit more fails. A candidate of scale 0 allows no ratio. In the last row
    // the squared offsets add up to about 8e18, which needs 64 bits.
    const Case cases[] = {
        {"a perfect match weighs only the scale ratio", o, 0, 100, At(o), 200 / 7},
        {"distance 700", BAS::Point(1700, 1000, 500), 0, 100, At(o), (700 + 200) / 7},
        {"distance at the limit", BAS::Point(1600, 1800, 500), 0, 100, At(o), (1000 + 200) / 7},
        {"distance past the limit", BAS::Point(1600, 1801, 500), 0, 100, At(o), std::nullopt},
        {"height at the limit", BAS::Point(1000, 1000, 1500), 0, 100, At(o), (1000 + 200) / 7},
        {"height past the limit", BAS::Point(1000, 1000, -501), 0, 100, At(o), std::nullopt},
        {"angle at the limit", o, 180, 100, At(o), (3 * 180 + 200) / 7},
        {"angle past the limit", o, 181, 100, At(o), std::nullopt},
        {"10 and 350 degrees differ by 340", o, 10, 100, At(o, 350), std::nullopt},
        {"scale 120 percent", o, 0, 120, At(o), (2 * 120) / 7},
        {"scale 80 percent", o, 0, 80, At(o), (2 * 80) / 7},
        {"scale 125 percent", o, 0, 125, At(o), std::nullopt},
        {"scale 79 percent", o, 0, 79, At(o), std::nullopt},
        {"a candidate of scale 0", o, 0, 100, At(o, 0, 0), std::nullopt},
        {"far apart in 64 bits", BAS::Point(-2000000000, 2000000000, 500), 0, 100, At(o), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(EDIT::SnapFitness(c.spot, c.iAngle, c.iScale, c.candidate), c.fitness) << c.szWhat;
}

// Supplies three kinds of piece. The wall and the twin share the spot name SnapEnd and can match
// each other; the gate's SnaporientHinge fits only another gate.
class SnapRealm : public EditorRealmFixture {
protected:
    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        RegisterSpotTypes();
        // A snap spot a metre either side of the origin.
        TOK::Entity& wall = AddEntity("WallPiece", false);
        FillSpotStates(wall, {{{0, BAS::Point(0, 0, 0)}, {1, BAS::Point(100, 0, 0)}, {2, BAS::Point(-100, 0, 0)}}});
        wall.m_pSpots[1].m_name = BAS::StringKey("SnapEnd");
        wall.m_pSpots[2].m_name = BAS::StringKey("SnapEnd");
        // Two snap spots on one spot of the neighbour's, 50 either side.
        TOK::Entity& twin = AddEntity("Twin", false);
        FillSpotStates(twin, {{{0, BAS::Point(0, 0, 0)}, {1, BAS::Point(100, 50, 0)}, {2, BAS::Point(100, -50, 0)}}});
        twin.m_pSpots[1].m_name = BAS::StringKey("SnapEnd");
        twin.m_pSpots[2].m_name = BAS::StringKey("SnapEnd");
        TOK::Entity& gate = AddEntity("Gate", false);
        FillSpotStates(gate, {{{0, BAS::Point(0, 0, 0)}, {1, BAS::Point(100, 0, 0)}}});
        gate.m_pSpots[1].m_name = BAS::StringKey("SnaporientHinge");
    }

    TOK::GameObject& Piece(const char* szEntity, const BAS::Point& pt, bool bSnappable = true)
    {
        // The fixture deletes what its maps hold.
        TOK::GameObject& o = *TOK::CreateGameObject("CObject");
        o.BindEntity(BAS::StringKey(szEntity), false);
        o.m_nState = 0;
        o.PlaceAt(pt);
        // Without this flag FindSnap finds no records for the object, even beside a matching wall.
        if (bSnappable) o.SetEnumFlags(TOK::efEditorSnappable);
        return o;
    }
};

TEST_F(SnapRealm, ADroppedPieceMovesItsNearestMatchingSpotOntoTheNeighbours)
{
    Piece("WallPiece", BAS::Point(2000, 2000, 300));
    // Its ends lie at (2150, 2030) and (2350, 2030), the neighbour's at (1900, 2000) and (2100,
    // 2000). The left end is only (50, 30) away from the neighbour's right end, which makes that
    // pair the best.
    TOK::GameObject& dropped = Piece("WallPiece", BAS::Point(2250, 2030, 300));
    const EDIT::SnapSearch search = EDIT::FindSnap(dropped, *m_pRealm->m_pMap);
    ASSERT_EQ(search.records.size(), 2u) << "both of the neighbour's spots named SnapEnd";
    ASSERT_TRUE(search.best.has_value());
    EXPECT_EQ(search.best->iSpot, 2) << "the dropped piece's left end";
    EXPECT_EQ(search.records[search.best->uRecord].pos, BAS::Point(2100, 2000, 300)) << "onto the right end";
    EDIT::SnapObject(dropped, true);
    EXPECT_EQ(BAS::Point(dropped.m_ptPos.x, dropped.m_ptPos.y), BAS::Point(2200, 2000));
}

TEST_F(SnapRealm, OnlySnappableObjectsAndSpotsOfTheSameNameTakePart)
{
    Piece("WallPiece", BAS::Point(2000, 2000, 300));
    TOK::GameObject& loose = Piece("WallPiece", BAS::Point(2250, 2000, 300), false);
    EXPECT_TRUE(EDIT::FindSnap(loose, *m_pRealm->m_pMap).records.empty());
    TOK::GameObject& gate = Piece("Gate", BAS::Point(2250, 2000, 300));
    EXPECT_TRUE(EDIT::FindSnap(gate, *m_pRealm->m_pMap).records.empty()) << "no SnaporientHinge on the wall";
}

TEST_F(SnapRealm, EqualFitnessKeepsTheLowerSpotAndAWeakMatchIsNotApplied)
{
    Piece("WallPiece", BAS::Point(2100, 2000, 300));  // its left end at (2000, 2000)
    // The twin's spots come to (2000, 2050) and (2000, 1950), one on each side of the wall's end,
    // so both weigh (50 + 200) / 7 = 35.
    TOK::GameObject& twin = Piece("Twin", BAS::Point(1900, 2000, 300));
    const EDIT::SnapSearch search = EDIT::FindSnap(twin, *m_pRealm->m_pMap);
    ASSERT_TRUE(search.best.has_value());
    EXPECT_EQ(search.best->iSpot, 1) << "both spots lie 50 from the end";

    // The threshold is set to the fitness itself to show that a match has to be strictly below it.
    SetEditorVar("const.SnapDrawWarningFitnessTreshold", static_cast<int32_t>(search.best->iFitness));
    EDIT::SnapObject(twin, true);
    EXPECT_EQ(BAS::Point(twin.m_ptPos.x, twin.m_ptPos.y), BAS::Point(1900, 2000)) << "at the threshold: not applied";
    SetEditorVar("const.SnapDrawWarningFitnessTreshold", 2000);
    EDIT::SnapObject(twin, true);
    // Spot 1 moves from y = 2050 onto 2000, which takes the whole object down by 50.
    EXPECT_EQ(BAS::Point(twin.m_ptPos.x, twin.m_ptPos.y), BAS::Point(1900, 1950));
}

TEST_F(SnapRealm, ASnaporientSpotTurnsTheObjectToFaceTheOther)
{
    TOK::GameObject& post = Piece("Gate", BAS::Point(2000, 2000, 300));
    post.SetAngle(90 * 60, 0, 0);
    TOK::GameObject& gate = Piece("Gate", BAS::Point(2300, 2300, 300));
    // 37 degrees and a third, so that the check for whole degrees cannot pass on the starting
    // angle.
    gate.SetAngle(37 * 60 + 20, 0, 0);
    EDIT::SnapObject(gate, true);
    EXPECT_EQ(gate.GetAngle() % 60, 0) << "a whole number of degrees";
    const BAS::Point hingeOfGate = gate.GetSpotPos(1), hingeOfPost = post.GetSpotPos(1);
    EXPECT_EQ(BAS::Point(hingeOfGate.x, hingeOfGate.y), BAS::Point(hingeOfPost.x, hingeOfPost.y));
    // The post stands at 90, so the gate should come to about 270. The difference is wrapped into
    // 0..359 first, and one degree is allowed for rounding.
    const int32_t iFacing = ((gate.GetAngle() / 60 - 90) % 360 + 360) % 360;
    EXPECT_NEAR(iFacing, 180, 1) << "the two hinges face each other";
}

TEST_F(SnapRealm, SpotColoursComeFromTheCustomColoursByName)
{
    // A custom colour's name is matched in lower case with underscores for spaces, and it need
    // only be a part of the spot's name.
    EXPECT_EQ(EDIT::SnapSpotColour(BAS::StringKey("Snap_End_Left")), 0x7F00FF00u) << "'Snap End' as snap_end";
    // This name holds both red and snap_end, so the order in which the colours are tried decides.
    EXPECT_EQ(EDIT::SnapSpotColour(BAS::StringKey("Snap_End_Red")), 0x7FFF0000u) << "'red' sorts first";
    EXPECT_EQ(EDIT::SnapSpotColour(BAS::StringKey("SnapGate")), 0x7FFF0000u) << "no name matches: red";
}

} // namespace
