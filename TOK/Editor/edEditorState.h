#pragma once
// The editor's own copy of the EditorState variables. Brushes read the copy;
// it is read from the variables only when the editor reloads outside a
// stroke, and written back after every status rebuild, so a script that
// changes a variable mid-stroke changes nothing until the next reload.
#include <cstdint>
#include <string>

namespace EDIT {

struct EditorState {
    bool bActive = false;
    int32_t iMode = 0;
    int32_t iBrushSize = 0;
    int32_t iBrushType = 0;
    int32_t iBrushPattern = 1;
    int32_t iHorizontalType = 0;
    int32_t iVerticalType = 0;
    int32_t iSecHorizontalType = 0;
    int32_t iSecVerticalType = 0;
    int32_t iStrength = 0;
    int32_t iHeightChange = 0;
    int32_t iObjectsDensity = 0;
    std::string strObjClassList;
    std::string strStatusText1;
    std::string strStatusText2;
    std::string strStatusText3;
    std::string strStatusIcon1;
    std::string strStatusIcon2;

    int32_t BrushRadius() const { return iBrushSize / 2; }

    void ReadVariables();
    // Sets every variable whose value differs; the secondary terrain types
    // are never written, the editor does not change them.
    void WriteVariables() const;
};

// The variables' current texts, as the reload compares them.
std::string GetStatusText1Variable();
std::string GetStatusText2Variable();
std::string GetObjClassListVariable();

} // namespace EDIT
