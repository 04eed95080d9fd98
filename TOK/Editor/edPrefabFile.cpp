/*
 * Turns a prefab holder into script text and script text back into a holder. Going out,
 * BuildPrefabText joins the grids and the object entries, and ExportPrefab writes the result.
 * Coming in, ImportPrefab loads the bytes, then ImportPrefabText compiles them, runs the chunk to
 * define Prefab, calls it on a fresh table and hands that table to ReadGrids and ReadObjects.
 * Heights are shifted to start at 0 before BlendPrefabEdges ramps the borders. The helpers share
 * one Lua stack, so a change to what one of them pushes or pops shifts the indexes its callers
 * count on.
 */
#include "TOK/Editor/edPrefabFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsBlockStream.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/Editor/edBase64.h"
#include "TOK/Editor/edPrefab.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geTerrain.h"
#include "lauxlib.h"
#include "lua.h"

namespace EDIT {

namespace {

constexpr uint32_t kModeWriteCreateTruncateShareWrite = 0x2E;
constexpr uint32_t kModeReadShareRead = 0x11;
// An exported file runs a few instructions an object; a file still running
// after this many is stopped.
constexpr int kInstructionLimit = 50'000'000;
// Limits of the blended border in grid cells; BlendPrefabEdges also caps the band at half the
// grid.
constexpr int32_t kBlendBandMin = 5;
constexpr int32_t kBlendBandMax = 15;

void AppendGrid(std::string& out, const char* szName, int32_t iWidth, int32_t iHeight, const uint8_t* pBytes,
                size_t uBytes)
{
    // With the longest name in use, HeightGridVisible, and two four-digit sides the text takes 89
    // characters. snprintf cuts what does not fit, so a longer field name needs a larger buffer.
    char line[96];
    std::snprintf(line, sizeof(line), "    t.%s = {\n        width = %d,\n        height = %d,\n        data = \"", szName,
                  iWidth, iHeight);
    out += line;
    AppendBrokenBase64(out, pBytes, uBytes);
    out += "\"\n    }\n";
}

// Height grids go out low byte first whatever the machine.
std::vector<uint8_t> LittleEndianBytes(const std::vector<uint16_t>& values)
{
    std::vector<uint8_t> bytes(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        // 0x1234 goes out as 0x34, 0x12; ReadGrid joins the pair in the same order.
        bytes[2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(values[i] >> 8);
    }
    return bytes;
}

// A class name is written inside quotes; one holding quotes or backslashes
// must not end the string early.
void AppendQuotable(std::string& out, std::string_view text)
{
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Control characters become a decimal escape, a newline \010. All three digits are
            // written because Lua reads up to three: a shorter escape would swallow a digit that
            // follows it in the name.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\%03d", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
}

// Writes one entry with its position relative to the prefab's origin, so the prefab can be put
// down elsewhere. No separator is added; BuildPrefabText places the commas.
void AppendObject(std::string& out, TOK::GameObject& object, const BAS::Point& origin, const TOK::Terrain* pTerrain)
{
    const BAS::Point pos = object.GetVisualPos(object.GetTime());
    const int32_t iGround = pTerrain ? TOK::SampleHeightGrid(object.m_ptPos, *pTerrain, pTerrain->m_pHeight) : 0;
    // An object on the ground has no z: it stands at height 0 above it.
    const int32_t iZ = pos.HasZ() ? pos.z - iGround : 0;
    // Integer division drops the remainder: 5400 is written as 90, and anything from -59 to 59 as
    // 0. An entry whose angle comes out as 0 gets the fixed axis (0, 0, 4000) instead of the
    // object's own.
    const int32_t iAngle = object.GetAngle() / 60;
    const BAS::Point axis = iAngle == 0 ? BAS::Point(0, 0, 4000) : object.GetAxis();
    out += "        { class = \"";
    AppendQuotable(out, object.GetClass().c_str());
    // The fixed text is 70 characters and the eight numbers take at most 11 each, 158 in all, so
    // this line is never cut. The class name has no such bound and is therefore appended
    // separately.
    char line[192];
    std::snprintf(line, sizeof(line),
                  "\", position = point(%d, %d, %d), orientation = { point(%d, %d, %d), %d }, scale = %d }",
                  pos.x - origin.x, pos.y - origin.y, iZ, axis.x, axis.y, axis.z, iAngle,
                  static_cast<int32_t>(object.m_nScale));
    out += line;
}

void Report(lua_State* L, const char* szName, std::string_view problem)
{
    ReportLuaError(L, std::string("prefab file ") + szName + ": " + std::string(problem));
}

// The error raised in the hook unwinds to the lua_pcall in CallBounded, which then fails with this
// text like any other script error.
void StopLongRun(lua_State* L, lua_Debug*) { luaL_error(L, "the file runs too long"); }

// Runs the function on top (with its arguments above it) under the
// instruction limit; leaves the error text on failure, nothing on success.
bool CallBounded(lua_State* L, int iArgs)
{
    // The caller's hook, if there is one, is put back after the call on success and failure alike;
    // lua_pcall returns in both cases. Setting the hook restarts the count, so the chunk and the
    // later call of Prefab each get the full limit.
    const lua_Hook pfnOldHook = lua_gethook(L);
    const int iOldMask = lua_gethookmask(L);
    const int iOldCount = lua_gethookcount(L);
    lua_sethook(L, StopLongRun, LUA_MASKCOUNT, kInstructionLimit);
    const int iStatus = lua_pcall(L, iArgs, 0, 0);
    lua_sethook(L, pfnOldHook, iOldMask, iOldCount);
    return iStatus == 0;
}

// An error value can be of any type, hence the fallback text. The result is a copy, so it outlives
// the lua_settop that removes the error from the stack.
std::string ErrorText(lua_State* L)
{
    const char* szError = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    return szError ? szError : "(error object is not a string)";
}

// The raw field of the table at the index, pushed.
void RawField(lua_State* L, int iTable, const char* szKey)
{
    lua_pushstring(L, szKey);
    // The pushed key moves relative indexes by one: a table at -1 is at -2 by now. Raw access
    // keeps metamethods from running script code here, outside the instruction limit.
    lua_rawget(L, iTable < 0 ? iTable - 1 : iTable);
}

// One decoded grid, stored row after row. Cell is uint16_t for the height grids and uint8_t for
// the texture grid.
template <typename Cell>
struct GridRead {
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    std::vector<Cell> cells;
};

// The grid of t's field, or none when it lacks a size or data, its size is
// out of range, or its data is not clean Base64.
template <typename Cell>
bool ReadGrid(lua_State* L, int iT, const char* szField, GridRead<Cell>& grid, std::string& problem)
{
    RawField(L, iT, szField);
    bool bRead = false;
    if (!lua_istable(L, -1)) {
        problem = std::string(szField) + " is not a table";
    } else {
        // The table index steps from -1 to -3 because each field pushed puts the table one place
        // deeper. Afterwards width is at -3, height at -2 and data at -1.
        RawField(L, -1, "width");
        RawField(L, -2, "height");
        RawField(L, -3, "data");
        // lua_type is strict where lua_isnumber is not: a width given as the text "64" is refused.
        if (lua_type(L, -3) != LUA_TNUMBER || lua_type(L, -2) != LUA_TNUMBER || lua_type(L, -1) != LUA_TSTRING) {
            problem = std::string(szField) + " needs the numbers width and height and the text data";
        } else {
            grid.iWidth = static_cast<int32_t>(lua_tointeger(L, -3));
            grid.iHeight = static_cast<int32_t>(lua_tointeger(L, -2));
            // The sides are checked before anything is allocated from them. At the limit a grid
            // has 2049 * 2049 = 4198401 cells, which is 8396802 bytes for heights.
            if (grid.iWidth < 0 || grid.iHeight < 0 || grid.iWidth > kMaxPrefabGridSide ||
                grid.iHeight > kMaxPrefabGridSide) {
                problem = std::string(szField) + " has a side outside 0.." + std::to_string(kMaxPrefabGridSide);
            } else {
                size_t uLength = 0;
                // szData points into the Lua string, so the string has to stay on the stack until
                // decoding is done; the pop comes after it.
                const char* szData = lua_tolstring(L, -1, &uLength);
                grid.cells.resize(static_cast<size_t>(grid.iWidth) * static_cast<size_t>(grid.iHeight));
                // The buffer starts as zeros and has exactly the size the sides call for, so the
                // loop below can index it whatever the length of the text.
                std::vector<uint8_t> bytes(grid.cells.size() * sizeof(Cell));
                bool bComplete = true;
                DecodeBase64(std::string_view(szData, uLength), bytes.data(), bytes.size(), bComplete);
                if (!bComplete) {
                    problem = std::string(szField) + " data holds a character outside Base64";
                } else {
                    for (size_t i = 0; i < grid.cells.size(); ++i)
                        grid.cells[i] = sizeof(Cell) == 2
                                            ? static_cast<Cell>(bytes[2 * i] | bytes[2 * i + 1] << 8)
                                            : static_cast<Cell>(bytes[i]);
                    bRead = true;
                }
            }
        }
        lua_pop(L, 3);
    }
    lua_pop(L, 1);
    return bRead;
}

// All or nothing: the grids are read into locals and moved to the prefab only when all three are
// good, so a bad one never leaves a mix behind. Reading stops at the first failure, and that is
// the one reported. The texture grid may differ in size from the height grids. A failure does not
// end the import; the objects are still read.
void ReadGrids(lua_State* L, int iT, Prefab& prefab, const char* szName)
{
    GridRead<uint16_t> heights, visible;
    GridRead<uint8_t> types;
    std::string problem;
    if (ReadGrid(L, iT, "HeightGrid", heights, problem) && ReadGrid(L, iT, "HeightGridVisible", visible, problem) &&
        ReadGrid(L, iT, "TextureGrid", types, problem)) {
        if (visible.iWidth != heights.iWidth || visible.iHeight != heights.iHeight) {
            problem = "HeightGridVisible is not the size of HeightGrid";
        } else {
            prefab.m_iWidth = heights.iWidth;
            prefab.m_iHeight = heights.iHeight;
            prefab.m_heights = std::move(heights.cells);
            prefab.m_visibleHeights = std::move(visible.cells);
            prefab.m_iTypeWidth = types.iWidth;
            prefab.m_iTypeHeight = types.iHeight;
            prefab.m_types = std::move(types.cells);
            return;
        }
    }
    Report(L, szName, problem + ": the prefab has no terrain");
}

// Unlike the grid sides, these may also be numeric text: "90" gives 90. A missing field or one of
// another type gives 0.
int32_t ReadNumberOrZero(lua_State* L, int iIndex)
{
    return lua_isnumber(L, iIndex) ? static_cast<int32_t>(lua_tointeger(L, iIndex)) : 0;
}

// False on an entry whose position or axis is no point.
bool ReadObjects(lua_State* L, int iT, Prefab& prefab)
{
    RawField(L, iT, "Objects");
    // An absolute index, since the loop pushes values above the list.
    const int iObjects = lua_gettop(L);
    bool bPoints = true;
    // Entries are read from 1 up to the first one that is not a table, so a gap ends the list.
    // When Objects itself is no table the loop never runs, and the prefab simply has no objects.
    for (int i = 1; bPoints && lua_istable(L, iObjects); ++i) {
        lua_rawgeti(L, iObjects, i);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        const int iEntry = lua_gettop(L);
        PrefabObject record;
        RawField(L, iEntry, "class");
        // A numeric class becomes its decimal text: 12 gives the key "12". Any other type leaves
        // the key empty, and the entry is skipped below.
        if (lua_type(L, -1) == LUA_TNUMBER)
            record.cls = BAS::StringKey(std::to_string(lua_tointeger(L, -1)).c_str());
        else if (lua_type(L, -1) == LUA_TSTRING)
            record.cls = BAS::StringKey(lua_tostring(L, -1));
        RawField(L, iEntry, "position");
        const BAS::Point* pPos = ToLuaPoint(L, -1);
        RawField(L, iEntry, "orientation");
        const BAS::Point* pAxis = nullptr;
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            pAxis = ToLuaPoint(L, -1);
            lua_rawgeti(L, -2, 2);
            record.iAngle = ReadNumberOrZero(L, -1);
        } else {
            // Both branches add two values, so the stack has the same shape for the scale. The
            // axis stays null: an entry without an orientation table counts as having no point.
            lua_pushnil(L);
            lua_pushnil(L);
        }
        RawField(L, iEntry, "scale");
        record.iScale = ReadNumberOrZero(L, -1);
        // The points are tested before the class, so a bad point ends the import even in an entry
        // whose class is unknown. An unknown class by itself only drops its entry, without a
        // report. The points are copied here, while the values they came from are still on the
        // stack.
        if (pPos && pAxis) {
            record.pos = *pPos;
            record.axis = *pAxis;
            if (!record.cls.IsEmpty() && TOK::g_pClassManager && TOK::ClassExists(record.cls))
                prefab.m_objectRecords.push_back(record);
        } else {
            bPoints = false;
        }
        // Drops the entry and everything read from it, however many values were pushed.
        lua_settop(L, iEntry - 1);
    }
    lua_settop(L, iObjects - 1);
    return bPoints;
}

} // namespace

std::string BuildPrefabText(Prefab& prefab, const TOK::Terrain* pTerrain)
{
    std::string out;
    // An estimate that saves regrowth; the string may still grow. A cell has two bytes in each of
    // two height grids, and Base64 makes four bytes about 5.3 characters, hence 6. A one-byte type
    // takes about 1.3, hence 2.
    out.reserve(prefab.m_heights.size() * 6 + prefab.m_types.size() * 2 + prefab.m_objects.Size() * 128 + 512);
    out += "function Prefab(t)\n";
    // Both height grids are written with the same width and height, which ReadGrids insists on
    // when the file is loaded.
    const std::vector<uint8_t> heights = LittleEndianBytes(prefab.m_heights);
    const std::vector<uint8_t> visible = LittleEndianBytes(prefab.m_visibleHeights);
    AppendGrid(out, "HeightGrid", prefab.m_iWidth, prefab.m_iHeight, heights.data(), heights.size());
    AppendGrid(out, "HeightGridVisible", prefab.m_iWidth, prefab.m_iHeight, visible.data(), visible.size());
    AppendGrid(out, "TextureGrid", prefab.m_iTypeWidth, prefab.m_iTypeHeight, prefab.m_types.data(),
               prefab.m_types.size());
    out += "    t.Objects = {\n";
    bool bFirst = true;
    for (TOK::ObjList::ValidIterator it(prefab.m_objects, 0); !it.AtEnd(); ++it) {
        // The comma goes before each object but the first, so none trails the last and an empty
        // list still gives a valid table.
        if (!bFirst)
            out += ",\n";
        bFirst = false;
        AppendObject(out, *it.Get().GetObject(), prefab.m_origin, pTerrain);
    }
    out += "\n    }\nend\n";
    return out;
}

void ExportPrefab(Prefab& prefab, const char* szFile, const TOK::Terrain* pTerrain)
{
    if (prefab.m_bEmpty)
        return;
    // The whole text exists before the file is opened, so a failure to build it cannot leave a
    // half-written file.
    const std::string text = BuildPrefabText(prefab, pTerrain);
    try {
        BAS::RCPtr<BAS::IWriteStream> pStream =
            BAS::CreateWriteBlockStream(BAS::FSOpen(szFile, kModeWriteCreateTruncateShareWrite));
        pStream->Write(text.data(), static_cast<uint32_t>(text.size()));
    } catch (const BAS::Exception& e) {
        BAS::LogError(BAS::g_catDebug, "The prefab file %s could not be written: %s\n", szFile,
                      BAS::DescribeException(e).c_str());
    }
}

PrefabReadResult ImportPrefab(lua_State* L, Prefab& prefab, const char* szFile)
{
    std::string text;
    try {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(szFile, kModeReadShareRead);
        const uint32_t uSize = pBlock->GetSize();
        // Checked before the text is resized, so an oversized file costs no memory. The limit
        // shifted right by 20 reads as 64 in the message.
        if (uSize > kMaxPrefabFileBytes) {
            Report(L, szFile, "larger than " + std::to_string(kMaxPrefabFileBytes >> 20) + " MB");
            return PrefabReadResult::NotRun;
        }
        text.resize(uSize);
        pBlock->Read(0, text.data(), uSize);
    } catch (const BAS::Exception& e) {
        Report(L, szFile, "cannot be read (" + BAS::DescribeException(e) + ")");
        return PrefabReadResult::NotRun;
    }
    return ImportPrefabText(L, prefab, text, szFile);
}

PrefabReadResult ImportPrefabText(lua_State* L, Prefab& prefab, std::string_view text, const char* szName)
{
    // Every exit after a push returns the stack to this height. Failures before prefab.Clear()
    // keep the old holder; later ones lose it.
    const int iTop = lua_gettop(L);
    // Compiled chunks are refused: their code is not checked.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        Report(L, szName, "not a text file");
        return PrefabReadResult::NotRun;
    }
    // The leading "=" makes Lua show the name as it stands in its messages, without wrapping it as
    // [string "..."].
    const std::string strChunk = std::string("=") + szName;
    if (luaL_loadbuffer(L, text.data(), text.size(), strChunk.c_str()) != 0) {
        Report(L, szName, ErrorText(L));
        lua_settop(L, iTop);
        return PrefabReadResult::NotRun;
    }
    // The file's globals: `point` now, and Prefab once the chunk has run, hence room for two.
    lua_createtable(L, 0, 2);
    lua_getglobal(L, "point");
    lua_setfield(L, -2, "point");
    // lua_setfenv pops the table it sets, so a copy is given to it and the original stays for
    // reading Prefab later. With iTop 0 the chunk is at 1, the environment at 2 and the copy at 3.
    lua_pushvalue(L, -1);
    const int iEnvironment = lua_gettop(L) - 1;
    // Functions created by the chunk inherit its environment, so Prefab sees only this table too
    // when it is called later.
    lua_setfenv(L, -3);
    lua_pushvalue(L, -2);
    if (!CallBounded(L, 0)) {
        Report(L, szName, ErrorText(L));
        lua_settop(L, iTop);
        return PrefabReadResult::NotRun;
    }

    prefab.Clear();
    prefab.Reset();
    RawField(L, iEnvironment, "Prefab");
    if (!lua_isfunction(L, -1)) {
        Report(L, szName, "defines no function Prefab");
        lua_settop(L, iTop);
        return PrefabReadResult::Refused;
    }
    lua_newtable(L);
    const int iT = lua_gettop(L);
    // The call consumes the function and its argument, so copies are passed and the filled table
    // stays at iT.
    lua_pushvalue(L, -2);
    lua_pushvalue(L, iT);
    if (!CallBounded(L, 1)) {
        Report(L, szName, ErrorText(L));
        lua_settop(L, iTop);
        return PrefabReadResult::Refused;
    }
    ReadGrids(L, iT, prefab, szName);
    if (!ReadObjects(L, iT, prefab)) {
        // Grids and earlier entries may already be in the holder, so it is emptied again.
        lua_settop(L, iTop);
        prefab.Clear();
        prefab.Reset();
        return PrefabReadResult::NotAPoint;
    }
    lua_settop(L, iTop);

    if (!prefab.m_heights.empty()) {
        const auto [itMin, itMax] = std::minmax_element(prefab.m_heights.begin(), prefab.m_heights.end());
        // Copied by value: the loop below changes the element itMin points to, and a reference
        // would turn to 0 partway through.
        const uint16_t uMin = *itMin;
        // Half the height range, measured from the lowest point as the shifted heights are.
        // Heights from 1000 to 1600 become 0 to 600 with a mid height of 300; a visible height of
        // 990 becomes 0.
        prefab.m_iMidHeight = (*itMax - uMin) / 2;
        for (uint16_t& h : prefab.m_heights) h = static_cast<uint16_t>(h - uMin);
        // Visible heights may lie below the lowest height: they stop at 0.
        for (uint16_t& h : prefab.m_visibleHeights) h = static_cast<uint16_t>(h > uMin ? h - uMin : 0);
    }
    // Set even when the grids were refused, so a prefab of objects alone counts as loaded.
    prefab.m_bEmpty = false;
    BlendPrefabEdges(prefab);
    return PrefabReadResult::Read;
}

void BlendPrefabEdges(Prefab& prefab)
{
    const int32_t iWidth = prefab.m_iWidth;
    const int32_t iHeight = prefab.m_iHeight;
    // Bands as wide as given, but never past the middle of what they walk.
    const int32_t iRows = std::min(std::clamp(iWidth / 6, kBlendBandMin, kBlendBandMax), iHeight / 2);
    const int32_t iColumns = std::min(std::clamp(iHeight / 6, kBlendBandMin, kBlendBandMax), iWidth / 2);
    const int32_t iMid = prefab.m_iMidHeight;
    const float fQuarter = std::numbers::pi_v<float> / 2.0f;
    for (std::vector<uint16_t>* pGrid : {&prefab.m_heights, &prefab.m_visibleHeights}) {
        // Skips a grid whose cells do not match the sides, which keeps `at` inside the vector.
        if (pGrid->size() != static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight))
            continue;
        const auto at = [&](int32_t iRow, int32_t iColumn) -> uint16_t& {
            return (*pGrid)[static_cast<size_t>(iRow) * static_cast<size_t>(iWidth) + static_cast<size_t>(iColumn)];
        };
        // Scales the distance from the mid height: fS 0 gives the mid, 1 the value itself. The
        // subtraction is signed, so values below the mid work: with mid 300 and fS 0.707, 600
        // becomes 512 and 100 becomes 159.
        const auto ramp = [&](uint16_t uValue, float fS) {
            return static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(uValue - iMid) * fS) + iMid);
        };
        // Each band is rebuilt from one inner row, not from its own cells. The outermost row has
        // fS 0 and lands on the mid height. i must count upwards: the far band's source, row
        // iHeight - iRows, is itself the last row written, and changing it earlier would spoil the
        // rows still to come.
        for (int32_t i = 0; i < iRows; ++i) {
            const float fS = std::sin(fQuarter / static_cast<float>(iRows) * static_cast<float>(i));
            for (int32_t x = 0; x < iWidth; ++x) {
                at(i, x) = ramp(at(iRows, x), fS);
                at(iHeight - 1 - i, x) = ramp(at(iHeight - iRows, x), fS);
            }
        }
        // Runs on the result of the row pass, so corner cells are ramped in both directions.
        for (int32_t i = 0; i < iColumns; ++i) {
            const float fS = std::sin(fQuarter / static_cast<float>(iColumns) * static_cast<float>(i));
            for (int32_t y = 0; y < iHeight; ++y) {
                at(y, i) = ramp(at(y, iColumns), fS);
                at(y, iWidth - 1 - i) = ramp(at(y, iWidth - iColumns), fS);
            }
        }
    }
}

} // namespace EDIT
