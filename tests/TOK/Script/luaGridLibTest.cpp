// "TOK.grid" in a script state: sizes, the scaled arithmetic, every method
// with empty, size-0 and mismatched operands, the image write, the forced
// collection, and the terrain grids over a tiny realm.
#include <fstream>
#include <iterator>

#include "tests/TOK/RealmFixture.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaGridLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrain.h"
#include "lauxlib.h"

#include <gtest/gtest.h>

namespace {

// Opens a Lua state with the point, box and grid libraries and tests grids through expressions
// whose results are compared as text. Grids hold integers in which 1024 stands for one. Run
// prepares script variables, ExpectAll compares results, and Raises checks errors. Only tests that
// call MakeRealm have a current terrain.
class GridLibTest : public RealmFixture {
protected:
    void SetUp() override
    {
        RealmFixture::SetUp();
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        OpenPointLib(L);
        OpenBoxLib(L);
        TOK::RegisterGridLibrary(L);
        // The count of grids made is kept outside the Lua state. Without this reset, the
        // collection test would depend on how many grids earlier tests made.
        TOK::ResetGridCollectionCounterForTests();
        // The helpers read and fill grids row by row, with x running fastest. In from, entry k
        // goes to column k % n and row (k - k % n) / n, so in a 4 by 4 grid the sixth entry, k =
        // 5, lands at (1, 1). Elements beyond the list stay 0.
        Run("function show(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
            "return table.concat(t, ' ') end\n"
            "function cells(g) local t = {} local n = g:size() for y = 0, n - 1 do for x = 0, n - 1 do "
            "t[#t + 1] = g(x, y) end end return table.concat(t, ',') end\n"
            "function from(n, list) local g = grid(n) for i, v in ipairs(list) do local k = i - 1 "
            "g:set(k % n, (k - k % n) / n, v) end return g end\n"
            "function corners(b) return show(b:minx(), b:miny(), b:maxx(), b:maxy()) end\n");
    }

    void TearDown() override
    {
        // Only tests that called MakeRealm have a mission to end.
        if (m_pRealm) {
            m_session.m_pRealm = nullptr;
            m_session.EndMission();
        }
        DoneLua();
        g_LuaState = nullptr;
        g_Config = nullptr;
        RealmFixture::TearDown();
    }

    // A current realm of 5 x 5 vertices: 4 x 4 tiles, 800 units a side.
    TOK::Terrain& MakeRealm()
    {
        WriteRealm("R", "r");
        m_pRealm = new TOK::Realm("R");
        m_session.StartMission(m_pRealm);
        m_session.m_pRealm = m_pRealm;
        // The terrain is sized in vertices and the maps below in world units. Five vertices bound
        // four tiles, so 800 units make 200 per tile.
        m_pRealm->m_pTerrain->Resize(5, 5);
        m_pRealm->m_pMap->Init(BAS::Point(800, 800), TOK::kMainMapReserve);
        m_pRealm->m_pSmallMap->Init(BAS::Point(800, 800), TOK::kSmallMapReserve);
        return *m_pRealm->m_pTerrain;
    }

    void Run(const std::string& strScript)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // still run.
        ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1);
    }

    // The results of the expression through show, or "error: " and the message.
    std::string Eval(const std::string& strExpression)
    {
        // The expression may be a list: all its results go to show, which joins them with single
        // spaces.
        const std::string strChunk = "return show(" + strExpression + ")";
        if (luaL_dostring(L, strChunk.c_str()) != 0) {
            // The message is copied before the pop, because its memory belongs to the Lua state.
            std::string strError = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return strError;
        }
        std::string strResult = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strResult;
    }

    bool Raises(const std::string& strExpression, const std::string& strMessage)
    {
        const std::string strResult = Eval(strExpression);
        // The prefix must be there too, so an expression that merely returns the expected message
        // does not count as an error.
        return strResult.rfind("error: ", 0) == 0 && strResult.find(strMessage) != std::string::npos;
    }

    struct Case {
        const char* szExpression;
        const char* szExpected;
    };
    void ExpectAll(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) EXPECT_EQ(Eval(c.szExpression), c.szExpected) << c.szExpression;
    }

    static std::vector<uint8_t> FileBytes(const char* szPath)
    {
        std::ifstream in(szPath, std::ios::binary);
        // A file that cannot be opened yields no bytes, so a missing file reads as an empty
        // vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    lua_State* L = nullptr;
    TOK::Realm* m_pRealm = nullptr;
};

// Sizes that are no power of two are raised to the next one, so 100 becomes 128 and 3 becomes 4.
// Zero and negative sizes give a grid without elements.
TEST_F(GridLibTest, SizesAreTakenUpToAPowerOfTwo)
{
    ExpectAll({{"grid(100):size()", "128"},
               {"grid(64):size()", "64"},
               {"grid(1):size()", "1"},
               {"grid(0):size()", "0"},
               {"grid(-5):size()", "0"},
               {"grid(3):size(), grid(3)(1, 1)", "4 0"},
               {"gridscale()", "1024"}});
}

// Sums and differences work on the stored integers directly, while products and quotients are
// rescaled.
TEST_F(GridLibTest, ArithmeticScalesNumbersByTheGridScale)
{
    // A product is divided by the scale: 2048 * 512 / 1024 = 1024. A quotient of grids is
    // multiplied by it: 1024 * 1024 / 2048 = 512. Division by a plain number instead divides by
    // the scale as well, so 1024 / 1 / 1024 = 1, and with 2 the result of 0.5 is stored as 0.
    ExpectAll({{"(grid(8) + 1024)(3, 3)", "1024"},
               {"((grid(8) + 1024) / 2)(3, 3)", "0"},
               {"((grid(8) + 1024) / 1)(3, 3)", "1"},
               {"((grid(8) + 2048) * 512)(0, 0)", "1024"},
               {"((grid(8) + 1024) - 512)(0, 0)", "512"},
               {"(-(grid(8) + 1024))(0, 0)", "-1024"},
               {"(grid(4) + '1024')(0, 0)", "1024"},
               {"((grid(4) + 1024) * (grid(4) + 2048))(0, 0)", "2048"},
               {"((grid(4) + 1024) / (grid(4) + 2048))(0, 0)", "512"},
               {"((grid(4) + 1024) - (grid(4) + 3072))(0, 0)", "-2048"},
               // Infinities saturate and NaN reads 0.
               {"((grid(4) + 1024) / 0)(0, 0)", "2147483647"},
               {"((grid(4) - 1024) / 0)(0, 0)", "-2147483648"},
               {"(grid(4) / 0)(0, 0)", "0"}});
}

// Large results are written another way than small ones: every element of a
// sum, and a spread of products, must match the one-element grids' answers.
TEST_F(GridLibTest, LargeGridsComputeAsOneElementGridsDo)
{
    // The sum is checked at all 262144 elements, the product at every 997th. As 997 is odd, the
    // samples move through all columns. The last element is no multiple of 997 and is checked by
    // itself, since the end of a large array is where a block-wise loop would go wrong.
    Run("a, b = grid(512, 3), grid(512, 4) sum, product = a + b, a * 3000 "
        "sums, products = true, true "
        "for y = 0, 511 do for x = 0, 511 do "
        "if sum(x, y) ~= a(x, y) + b(x, y) then sums = false end end end "
        "for i = 0, 511 * 512 + 511, 997 do local x, y = i % 512, (i - i % 512) / 512 "
        "if product(x, y) ~= ((grid(1) + a(x, y)) * 3000)(0, 0) then products = false end end "
        "last = product(511, 511) == ((grid(1) + a(511, 511)) * 3000)(0, 0)");
    ExpectAll({{"sums, products, last", "true true true"}});
}

// Operands of different sizes raise no error. The result has size 0, reads as 0 everywhere, and
// every further operation accepts it, so a long expression ends in an empty grid.
TEST_F(GridLibTest, MismatchedOperandsGiveAnEmptyGridThatPassesOn)
{
    ExpectAll({{"(grid(8) + grid(16)):size(), (grid(8) + grid(16))(1, 1)", "0 0"},
               {"((grid(8) * grid(16)) + 1024):size()", "0"},
               {"(grid(8) - grid(16)):clamp(0, 1):size()", "0"},
               {"(grid(8) / grid(16)):minmax()", "0 0"},
               {"(grid(8) / grid(16)):level(512)", "0"},
               {"corners((grid(8) + grid(16)):GetBounds(0))", "0 0 0 0"},
               {"(grid(0) + grid(0)):size()", "0"},
               {"(grid(0) + 1):size(), grid(0):minmax()", "0 0 0"}});
}

// Methods and operators raise on a wrong type, while the function grid itself only reports and
// returns no value.
TEST_F(GridLibTest, BadReceiversAndArgumentsRaiseScriptErrors)
{
    // The left operand has to be a grid. A number is accepted only on the right.
    EXPECT_TRUE(Raises("2 + grid(4)", "'grid' expected"));
    EXPECT_TRUE(Raises("grid(4) + {}", "'grid' expected"));
    EXPECT_TRUE(Raises("grid(4):convolve(3)", "'grid' expected"));
    EXPECT_TRUE(Raises("getmetatable(grid(1)).size({})", "'grid' expected"));
    EXPECT_TRUE(Raises("grid(4):clamp('low', 1)", "number expected"));
    EXPECT_TRUE(Raises("grid(4)(1)", "number expected"));
    // Element counts beyond memory are script errors, not crashes.
    EXPECT_TRUE(Raises("grid(2147483647)", "error"));
    // grid itself reports and gives nothing.
    ExpectAll({{"select('#', grid('four'))", "0"}, {"select('#', grid(1, 2, 3))", "0"}});
}

// The same seed must give the same grid. Values run from 0 to 1023, which at a scale of 1024 are
// fractions from 0 to just under one.
TEST_F(GridLibTest, SeededGridsRepeatAndHoldTenBitFractions)
{
    Run("a, b = grid(64, 7), grid(64, 7) lo, hi = a:minmax()");
    ExpectAll({{"cells(a) == cells(b)", "true"},
               {"cells(a) == cells(grid(64, 8))", "false"},
               {"lo >= 0 and hi <= 1023 and hi > lo", "true"}});
}

// Reading moves a position outside to the nearest element, so (-5, 100) reads (0, 7). Writing does
// not: had the writes at 8 and -1 been moved inside, (7, 0) and (0, 0) would hold 1024.
TEST_F(GridLibTest, CallClampsAndSetIgnoresOutsideElements)
{
    Run("g = grid(8) g:set(0, 7, 5120) g:set(8, 0, 1024) g:set(-1, 0, 1024)");
    ExpectAll({{"g(-5, 100)", "5120"}, {"g(7, 0), g(0, 0)", "0 0"}, {"(g + 0):minmax()", "0 5120"}});
}

// Each map works element by element on values scaled by 1024, and its parameters are scaled the
// same way.
TEST_F(GridLibTest, ElementMaps)
{
    // clamp moves values to the limits, and band sets those outside to 0 and keeps the limits.
    // normalize maps 1024 in the range 0 to 4096 to 1024 * 1024 / 4096 = 256, and a uniform grid,
    // whose range is 0, to zeros. Base 2048 means 2: the logarithm of 8 is 3, or 3072, give or
    // take one for rounding. power(512) is a square root, so 4 becomes 2.
    ExpectAll({{"cells(from(2, {-1024, 0, 1024, 2048}):clamp(0, 1024))", "0,0,1024,1024"},
               {"cells(from(2, {-1024, 0, 1024, 2048}):band(0, 1024))", "0,0,1024,0"},
               {"cells(from(2, {-1024, 5, 0, 7}):abs())", "1024,5,0,7"},
               {"cells(from(2, {0, 1024, 2048, 4096}):normalize())", "0,256,512,1024"},
               {"cells((grid(2) + 3000):normalize())", "0,0,0,0"},
               {"grid(0):normalize():size()", "0"},
               {"(function(v) return v >= 3071 and v <= 3072 end)((grid(2) + 8192):log(2048)(0, 0))", "true"},
               {"grid(2):log(1):size(), grid(2):log(2):size()", "0 2"},
               {"grid(2):exp(2048)(0, 0), (grid(2) + 3072):exp(2048)(0, 0)", "1024 8192"},
               {"(grid(2) + 4096):power(512)(1, 1)", "2048"},
               {"from(2, {-1024, 5, 3072, 7}):minmax()", "-1024 3072"}});
}

// Shifts count modulo the size: on a grid of 8, a shift of 9 equals 1, -8 equals 0 and -17 equals
// -1. A grid of size 0 has no such remainder and stays empty.
TEST_F(GridLibTest, OffsetWrapsEveryShift)
{
    Run("g = grid(8, 3)");
    ExpectAll({{"cells(from(2, {1, 2, 3, 4}):offset(1, 0))", "2,1,4,3"},
               {"cells(from(2, {1, 2, 3, 4}):offset(0, -1))", "3,4,1,2"},
               {"cells(g:offset(9, 0)) == cells(g:offset(1, 0))", "true"},
               {"cells(g:offset(-8, 0)) == cells(g)", "true"},
               {"cells(g:offset(-17, 3)) == cells(g:offset(-1, 3))", "true"},
               {"grid(0):offset(1, 1):size()", "0"}});
}

// The old elements keep their positions at the low corner and the new ones take the fill value.
// The requested size is rounded up first, so 3 gives a 4 by 4 grid. A size smaller than the grid
// gives an empty one.
TEST_F(GridLibTest, ExtendFillsAroundTheCorner)
{
    ExpectAll({{"cells(from(2, {1, 2, 3, 4}):extend(3, 9))", "1,2,9,9,3,4,9,9,9,9,9,9,9,9,9,9"},
               {"cells(grid(0):extend(2, 5))", "5,5,5,5"},
               {"from(2, {1, 2, 3, 4}):extend(1, 0):size()", "0"}});
}

TEST_F(GridLibTest, ResizeAveragesDownAndPassesThroughTheSamplesUp)
{
    // Going down, each element is the mean of its block: (0 + 1024 + 2048 + 4096) / 4 = 1792 for
    // the first. Resizing to the same size leaves the values alone.
    ExpectAll({{"cells(from(4, {0, 1024, 0, 0, 2048, 4096, 0, 0, 0, 0, 1024, 1024, 0, 0, 1024, 1024}):resize(2))",
                "1792,0,0,1024"},
               {"cells(from(2, {1, 2, 3, 4}):resize(2))", "1,2,3,4"},
               {"grid(4):resize(0):size(), grid(0):resize(4):size()", "0 0"}});
    // The cubic meets the samples at whole steps; between them a row of 0, 1
    // wraps to 0, 1, 0, 1 and peaks half way.
    Run("up = from(2, {0, 1024, 2048, 3072}):resize(4)");
    // Sample (x, y) of the small grid reappears at (2x, 2y), so 3072 from (1, 1) is found at (2,
    // 2).
    ExpectAll({{"up:size(), up(0, 0), up(2, 0), up(0, 2), up(2, 2)", "4 0 1024 2048 3072"},
               {"up(1, 0)", "512"}});
}

// level gives the value below which the given share of the elements lies, with 1024 for all of
// them. Grids without a usable spread must still give a plain answer.
TEST_F(GridLibTest, LevelOfUniformConstantAndBrokenGrids)
{
    // Each value from 0 to 1023 occurs once, so a share of 512 in 1024 has to come out near 512.
    // The test allows 500 to 520.
    Run("u = grid(32) for i = 0, 1023 do u:set(i % 32, (i - i % 32) / 32, i) end");
    ExpectAll({{"u:level(0), u:level(1024)", "0 1023"},
               {"u:level(512) >= 500 and u:level(512) <= 520", "true"},
               {"(grid(4) + 3000):level(512)", "3000"},
               {"grid(0):level(512)", "0"},
               {"(grid(4) / 0):level(512)", "0"},
               {"(from(2, {0, 1024, 2048, 0}) / from(2, {0, 0, 1024, 1024})):level(512)", "0"}});
}

// The box spans the elements that are strictly above the threshold, given as element positions.
TEST_F(GridLibTest, BoundsAreInclusive)
{
    // A single element at (5, 6) gives equal corners, 5 6 5 6. In the 4 by 4 grid the ones are
    // entries 5 and 14, at (1, 1) and (2, 3). If no element qualifies the box is all zeros, the
    // same corners as for a lone element at (0, 0).
    ExpectAll({{"corners(from(8, {}):GetBounds(0))", "0 0 0 0"},
               {"corners(grid(0):GetBounds(0))", "0 0 0 0"},
               {"corners((function() local g = grid(8) g:set(5, 6, 2048) return g end)():GetBounds(1024))",
                "5 6 5 6"},
               {"corners(from(4, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}):GetBounds(0))", "1 1 2 3"},
               {"grid(8):GetBounds(0):IsValidZ()", "false"}});
}

// A kernel whose only element is one, at (1, 2), moves the grid by (-1, -2) and wraps at the
// edges.
TEST_F(GridLibTest, ConvolveWithASingleOneIsAnOffset)
{
    Run("g = grid(8, 3) k = grid(4) k:set(1, 2, 1024)");
    // In the second row the products are scaled back and summed: 1 + 2 = 3, stored as 3072. The
    // last row tells two kinds of empty kernel apart: the result of mismatched operands gives an
    // empty grid, while a plain grid(0) gives zeros at the full size.
    ExpectAll({{"cells(g:convolve(k)) == cells(g:offset(-1, -2))", "true"},
               {"cells(from(2, {1024, 2048, 0, 0}):convolve(from(2, {1024, 1024, 0, 0})))", "3072,3072,0,0"},
               {"g:convolve(grid(4) + grid(8)):size(), cells(g:convolve(grid(0))) == cells(grid(8))", "0 true"}});
}

// Distances add up along steps to the neighbours: 2048 for a straight step and 2896 for a diagonal
// one, which is 2048 times the square root of 2.
TEST_F(GridLibTest, DistanceTransformStepsAndEdgeSeeds)
{
    Run("g = grid(8) g:set(3, 3, 1) d = g:DistanceTransform()");
    // Two straight steps make 4096 at (3, 1), and three diagonal ones make 3 * 2896 = 8688 at (0,
    // 0).
    ExpectAll({{"d(3, 3), d(4, 3), d(4, 4), d(2, 3), d(3, 1)", "0 2048 2896 2048 4096"},
               {"d(0, 0)", "8688"}});
    Run("e = grid(8) e:set(0, 0, 1) f = e:DistanceTransform()");
    // A seed in the corner is not carried to its neighbours along the edge. They read 32768, which
    // is 8 * 4096, just as the seedless grid of size 1 reads 1 * 4096. The element at (1, 1) is
    // one straight step more, 32768 + 2048 = 34816.
    ExpectAll({{"f(0, 0), f(1, 0), f(0, 1), f(1, 1)", "0 32768 32768 34816"},
               {"grid(1):DistanceTransform()(0, 0), grid(0):DistanceTransform():size()", "4096 0"}});
}

// The files are written under relative names and read back byte by byte.
TEST_F(GridLibTest, WriteStoresAThirtyTwoBitImageBottomRowFirst)
{
    Run("from(2, {-1024, 512, 2048, 0}):write('img.tga'); grid(0):write('empty.tga'); "
        "(grid(2) + grid(4)):write('none.tga'); grid(1):write(5)");
    const std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0};
    std::vector<uint8_t> expected = header;
    for (uint8_t b : {0, 0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255, 127, 127, 127, 255}) expected.push_back(b);
    EXPECT_EQ(FileBytes("img.tga"), expected);
    // A plain grid of size 0 still produces a file, which holds the header alone.
    EXPECT_EQ(FileBytes("empty.tga"), (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0}));
    // The result of mismatched operands writes no file at all, unlike grid(0).
    EXPECT_FALSE(std::filesystem::exists("none.tga"));
    // The number 5 serves as the file name "5". One element takes 4 bytes after the 18 of the
    // header.
    EXPECT_EQ(FileBytes("5").size(), 18u + 4u);
}

// Every sixteenth grid made forces a full collection, which frees grids that scripts have dropped.
TEST_F(GridLibTest, TheSixteenthGridCollectsAndKeptGridsSurvive)
{
    // Lua's own collector is stopped, so only a forced run can clear the weak entry. The grid(4)
    // and its sum are the first two, the loop brings the count to 15, and the last grid is the
    // sixteenth. The kept grid is still referenced and must come through unharmed.
    Run("collectgarbage('stop') kept = grid(4) + 1024 "
        "weak = setmetatable({}, {__mode = 'v'}) weak[1] = {} "
        "for i = 1, 13 do local g = grid(1) end before = weak[1] ~= nil "
        "local last = grid(1) after = weak[1] == nil");
    ExpectAll({{"before, after, kept(3, 3)", "true true 1024"}});
}

// The loop leaves freed memory that held 2048 in every element. A new grid of the same size may
// get that memory again, so it has to be cleared when it is made.
TEST_F(GridLibTest, GridsMadeAfterOthersWereFreedStartAtZero)
{
    Run("for i = 1, 3 do local g = grid(256) + 2048 end collectgarbage('collect')");
    ExpectAll({{"grid(256):minmax()", "0 0"}});
}

// No realm is made here, so each function must raise a script error and not reach for a terrain.
// The text looked for is the condition that failed.
TEST_F(GridLibTest, TerrainGridsNeedACurrentRealm)
{
    for (const char* szCall : {"GetHeightGrid()", "GetTerrainGrid()", "GetWaterMaskGrid()",
                               "grid(4):SetTerrainType(1, 0)"})
        EXPECT_TRUE(Raises(szCall, "pRealm != 0")) << szCall;
}

// The grids cover tiles, 4 by 4, while heights and water are stored per vertex, 5 by 5. The last
// row and column of vertices are therefore left out.
TEST_F(GridLibTest, TerrainGridsReadTilesAndWetVertices)
{
    TOK::Terrain& terrain = MakeRealm();
    // Tile i gets type i + 1, so (3, 2) holds 2 * 4 + 3 + 1 = 12.
    for (int32_t i = 0; i < 16; ++i) terrain.m_pType[size_t(i)] = uint8_t(i + 1);
    // A height of 300 reads as 3072 in the grid, which is 300 * 1024 / 100.
    std::fill(terrain.m_pHeight.begin(), terrain.m_pHeight.end(), 300);
    terrain.m_pHeight[3 * 5 + 4] = 700; // last column: not a tile
    // Water counts only where it stands above the ground. At 301 over 300 the vertex is wet and
    // reads 1048576, which is 1024 * 1024; at exactly 300 it is dry.
    terrain.m_pWater[2 * 5 + 1] = 301;
    terrain.m_pWater[1 * 5 + 1] = 300;
    ExpectAll({{"GetTerrainGrid():size(), GetTerrainGrid()(0, 0), GetTerrainGrid()(3, 2)", "4 1 12"},
               {"GetHeightGrid():size(), GetHeightGrid():minmax()", "4 3072 3072"},
               {"GetWaterMaskGrid():size(), GetWaterMaskGrid()(1, 2), GetWaterMaskGrid()(1, 1)", "4 1048576 0"}});
}

// A tile is written where the mask is above the threshold, both in the stored types and in the
// types shown.
TEST_F(GridLibTest, SetTerrainTypeWritesBothTypeGridsUnderTheMask)
{
    TOK::Terrain& terrain = MakeRealm();
    // Cleared first, so that the box checked below comes from this call alone.
    terrain.ResetTypesDirtyBox();
    // Types are stored in one byte, so 263 becomes 263 - 256 = 7. Of the two marked tiles only the
    // one with 1024 lies above the threshold of 512.
    Run("mask = grid(4) mask:set(1, 2, 1024) mask:set(3, 3, 512) types = grid(4) + 9 "
        "mask:SetTerrainType(263, 512)");
    EXPECT_EQ(terrain.m_pType[2 * 4 + 1], 7);
    EXPECT_EQ(terrain.m_pTypeShown[2 * 4 + 1], 7);
    EXPECT_EQ(terrain.m_pType[3 * 4 + 3], 0) << "the threshold itself is not above";
    EXPECT_EQ(terrain.GetTypesDirtyBox().min, BAS::Point(0, 0));
    // The box reported as changed covers the whole map although a single tile was written.
    EXPECT_EQ(terrain.GetTypesDirtyBox().max, BAS::Point(800, 800));

    // The type now comes from a second grid, whose values are used as they are, without the scale.
    // With a threshold of 0 both marked tiles are written, and tile 0, where the mask is 0, is
    // not.
    Run("mask:SetTerrainType(types, 0)");
    EXPECT_EQ(terrain.m_pType[2 * 4 + 1], 9);
    EXPECT_EQ(terrain.m_pTypeShown[3 * 4 + 3], 9);
    EXPECT_EQ(terrain.m_pType[0], 0);
}

// The mask must cover the terrain's 4 by 4 tiles, and a grid of types must be at least as large as
// the mask, even when the mask exceeds the terrain. Mismatched operands count as size 0 and are
// refused too.
TEST_F(GridLibTest, SetTerrainTypeRefusesGridsTooSmallToRead)
{
    TOK::Terrain& terrain = MakeRealm();
    const std::vector<uint8_t> before = terrain.m_pType;
    EXPECT_TRUE(Raises("(grid(2) + 1024):SetTerrainType(3, 0)", "smaller than the terrain"));
    EXPECT_TRUE(Raises("(grid(4) + grid(8)):SetTerrainType(3, 0)", "smaller than the terrain"));
    EXPECT_TRUE(Raises("(grid(8) + 1024):SetTerrainType(grid(4), 0)", "smaller than the mask"));
    EXPECT_TRUE(Raises("(grid(4) + 1024):SetTerrainType(grid(4) + grid(8), 0)", "smaller than the mask"));
    EXPECT_TRUE(Raises("(grid(4) + 1024):SetTerrainType({}, 0)", "'grid' expected"));
    // The sizes are checked before anything is written, so a refused call leaves every type as it
    // was.
    EXPECT_EQ(terrain.m_pType, before);
}

} // namespace
