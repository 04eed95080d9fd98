/*
 * Turns the current brush settings into the two icon and text pairs and the third text of the
 * status line. FillBrushStatus works on the EditorState alone: the terrain type brush fills both
 * pairs from its two terrain types, while the other brushes leave the first pair empty and
 * describe themselves in the second. Nothing is published here; Editor::BuildBrushStatus calls it
 * and then writes the state's variables.
 */
#include "TOK/Editor/edBrushStatus.h"

#include <cstdio>
#include <string>

#include "TOK/Editor/edBrushCatalogue.h"
#include "TOK/World/geTerrainTypes.h"

namespace EDIT {

namespace {

// Arguments the format does not use are ignored, so one helper serves texts with one, two or three
// numbers. A text over 127 characters is cut off.
std::string Format(const char* szFormat, int32_t a, int32_t b = 0, int32_t c = 0)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, szFormat, a, b, c);
    return buffer;
}

std::string Icon(const char* szFile) { return std::string(kStatusIconFolder) + szFile; }

// Returns a reference, so the fallback is static and outlives the call. It stands in for a type
// outside 0..count - 1, which must not reach the table lookup.
const std::string& Diffuse(int32_t iType)
{
    static const std::string kNone;
    return iType >= 0 && iType < TOK::GetTerrainTypeCount() ? TOK::GetTerrainTypeDiffuse(iType) : kNone;
}

// A null icon leaves the second icon as it was, but the third text is replaced on every call, even
// when the argument is left out.
void SetStatus(EditorState& s, const char* szText2, const char* szIcon2, std::string strText3 = {})
{
    s.strStatusText2 = szText2;
    if (szIcon2)
        s.strStatusIcon2 = Icon(szIcon2);
    s.strStatusText3 = std::move(strText3);
}

} // namespace

void FillBrushStatus(EditorState& s)
{
    // The second text is not cleared with the rest, because the single-object case below tests
    // whether it is empty.
    s.strStatusIcon1.clear();
    s.strStatusText1.clear();
    s.strStatusText3.clear();
    const int32_t iSize = s.iBrushSize;
    if (s.iBrushType == kTerrainTypeBrushType) {
        const std::string& horizontal = Diffuse(s.iHorizontalType);
        const std::string& vertical = Diffuse(s.iVerticalType);
        s.strStatusText1 = "Terrain: " + horizontal;
        s.strStatusIcon1 = Icon(horizontal.c_str());
        s.strStatusText2 = "Terrain: " + vertical;
        s.strStatusIcon2 = Icon(vertical.c_str());
        s.strStatusText3 = Format("Brush Size %d", iSize);
        return;
    }
    switch (s.iBrushType) {
    case 2: SetStatus(s, "Height", "set height.tga", Format("Brush Size %d; Strength %d", iSize, s.iStrength)); break;
    case 3:
        // A change of 0 counts as up.
        SetStatus(s, "Height change", s.iHeightChange >= 0 ? "change height up.tga" : "change height down.tga",
                  Format("Brush Size %d; Height change %d; Strength %d", iSize, s.iHeightChange, s.iStrength));
        break;
    case 4: SetStatus(s, "Smooth", "smooth terrain.tga", Format("Brush Size %d; Strength %d", iSize, s.iStrength)); break;
    case 5: SetStatus(s, "Add water", "add water.tga"); break;
    case 6: SetStatus(s, "Remove water", "remove water.tga"); break;
    case 7: SetStatus(s, "Select objects", "select objects.tga"); break;
    case 8:
        SetStatus(s, "", "delete objects.tga", Format("Brush Size %d", iSize));
        s.strStatusText2 = "Delete [" + s.strObjClassList + "]";
        break;
    case kPlaceObjectsBrushType:
        SetStatus(s, "", "place objects.tga", Format("Brush Size %d; Density %d", iSize, s.iObjectsDensity));
        s.strStatusText2 = "Place [" + s.strObjClassList + "]";
        break;
    case kPlaceSingleObjectBrushType:
        // SetStatus is bypassed because it would overwrite a second text already in place.
        if (s.strStatusText2.empty())
            s.strStatusText2 = "Place Single Object";
        s.strStatusIcon2 = Icon("place single object.tga");
        break;
    case 11: SetStatus(s, "Move Gizmo", "place single object.tga"); break;
    case 12: SetStatus(s, "Scale Gizmo", "place single object.tga"); break;
    case 13: SetStatus(s, "Rotate Gizmo", "place single object.tga"); break;
    case 14: SetStatus(s, "Select prefab", nullptr); break;
    case kEnrichTerrainBrushType:
        SetStatus(s, "Enrich Terrain", "place objects.tga", Format("Brush Size %d; Density %d", iSize, s.iObjectsDensity));
        break;
    default: SetStatus(s, "", nullptr); break;
    }
}

} // namespace EDIT
