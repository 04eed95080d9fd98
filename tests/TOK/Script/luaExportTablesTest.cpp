// The two large registration tables: the globals in their fixed order with
// the rows not built yet left out, and the "game" list from GetSummonPt on,
// the speeds and factors moved in at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaGameLib.h"

namespace {

// Collects the names of a registration table in order for comparison. It also checks that the last
// entry has a null name, the mark at which Lua stops reading such a list, and so expects a table
// with at least one entry.
std::vector<std::string> Names(const std::vector<luaL_Reg>& table)
{
    std::vector<std::string> names;
    // The closing entry has no name, and a string cannot be built from a null pointer.
    for (const luaL_Reg& entry : table)
        if (entry.name) names.emplace_back(entry.name);
    EXPECT_EQ(table.back().name, nullptr);
    return names;
}

// The vectors are compared as wholes, so a missing, added or moved row fails. A new global must be
// entered here at the same position as in the table.
TEST(ExportTables, TheGlobalsStandInTheirOrder)
{
    // Names are compared letter for letter, because scripts look functions up by exactly this
    // text. Unusual spellings such as GetSampleLenght therefore have to stay as they are.
    const std::vector<std::string> expected = {
        "GameToScreen", "ScreenToGame", "CameraPosLastRenderedFrame", "Crash", "GetStack", "DumpStack",
        "DumpStackForErrMsg", "GetFrameNo", "ResetMemStats", "ResetProfile", "SetUIMouseCursor",
        "SetWaitMouseCursor", "SetAppMouseCursor", "GetMouseCursor", "HideMouseCursor", "ShowMouseCursor",
        "IsMouseCursorHidden", "ListWorlds", "ListRealms", "StartRealm", "GetRealmFilesName", "InitRenderEngine",
        "OpenBrowseDialog", "SaveBrowseDialog", "GetExecDirectory", "CopyToClipboard", "GetFromClipboard",
        "IntersectSegmentCylinder", "IntersectRayWithObstacles", "DistSegmentToPt2D2", "ClosestPtPointRay",
        "ComposeRotation", "GetSurfaces", "IntersectLineWithLine2D", "IntersectSegmentWithSegment2D",
        "IntersectLineWithCircle2D", "IntersectSegmentWithCircle2D", "GetCameraLH", "BoundSegmentInBox",
        "ShowListener", "WriteScreenshot", "ScreenshotWritten", "QuickSave", "QuickLoad", "SaveGame", "LoadGame",
        "IsGameLoading", "OpenAndMountSaveFile", "UnmountSaveFile", "OpenAddress", "ChangeWorld", "IsChangingWorld",
        "AttachSound", "IsSoundAttached", "PlayAttachedSound", "StopAttachedSound", "IsAttachedSoundPlaying",
        "SetOverrideTimeStep", "quit", "IsQuitInProcess", "GetUsername", "ReportBugBegin", "ReportBugStatus",
        "ReportBugEnd", "DownloadBegin", "DownloadStatus", "DownloadEnd", "PlaySound", "PlaySample",
        "GetSampleLenght", "GetVoiceTypeVolume", "SetVolume", "StopChannel", "IsSoundValid", "AddSkySprite",
        "ClearSkySprites", "RemoveSkySprite", "xor", "Version", "MemCheckpoint"};
    EXPECT_EQ(Names(GetLuaExportTable()), expected);
}

// Only the two ends of the list are fixed. Functions may be added between ReloadSounds and
// GameSpeedUp without touching this test, but not before GetSummonPt or after SetOverrideTimeStep.
TEST(ExportTables, TheGameListRunsFromTheSummonPointToTheSpeeds)
{
    const std::vector<std::string> names = Names(GetGameLibTable());
    const std::vector<std::string> head = {
        "GetSummonPt", "GetAllEntities", "GetEntityStates", "GetEntityBoundingBox", "GetEntityMaxSurfacesBox",
        "GetEntityMaxSurfacesRadius", "GetStateName", "GetStateNameFormat", "GetStateIdx", "GetStateAnimDuration",
        "GetStateAnimSpeedModifier", "SetStateAnimSpeedModifier", "GetClassList", "ReloadStaticClasses",
        "AddSurfacesTerrainRemap", "SetSurfacesTerrainRemap", "MakeEnemies", "MakeNeutrals", "SetRelation",
        "GetRelation", "PlayerMask", "GetEnemies", "ClearObjects", "CleanDuplicates", "ResizeMap", "LowerTerrain",
        "PlaceParticles", "GenerateBillboards", "ReloadShadowBias", "dbgReportObjectMemory", "ConvertToOSPath", "CanRelaodRandomThreads", "TestSound", "IsSoundLooping",
        "ReloadSounds"};
    // SetOverrideTimeStep appears here and among the plain globals as well, so it is registered in
    // both tables.
    const std::vector<std::string> tail = {"GameSpeedUp",    "GameSpeedDown",     "ToggleHighSpeed",
                                           "ToggleSpeed",    "GetTimeFactor",     "SetTimeFactor",
                                           "GetAnimTimeFactor", "SetAnimTimeFactor", "SetOverrideTimeStep"};
    // This has to stop the test at once, since the iterators below would run out of a shorter
    // list. With 35 names at the head and 9 at the tail, the list needs at least 45.
    ASSERT_GT(names.size(), head.size() + tail.size());
    // The range constructor copies the first 35 names, so a difference is printed with both lists
    // in full.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(head.size())), head);
    EXPECT_EQ(std::vector<std::string>(names.end() - long(tail.size()), names.end()), tail);
    // This name must be absent, while the similar PlaceParticles is part of the head. The loop
    // takes further names that are not to be registered yet.
    for (const char* szLater : {"ParticlePlace"})
        EXPECT_EQ(std::count(names.begin(), names.end(), szLater), 0) << szLater;
}

} // namespace
