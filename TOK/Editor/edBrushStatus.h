#pragma once
// The status line: what the EditorState texts and icons say about the
// current brush. Icons are file names under the status folder.
#include "TOK/Editor/edEditorState.h"

namespace EDIT {

inline constexpr const char* kStatusIconFolder = "Common/ui/editor/status/";

// Fills StatusText1..3 and StatusIcon1..2 of the mirror for its brush type.
// StatusIcon2 is kept for types that name no icon; type 10 keeps a
// StatusText2 that the single-object brush already filled.
void FillBrushStatus(EditorState& state);

} // namespace EDIT
