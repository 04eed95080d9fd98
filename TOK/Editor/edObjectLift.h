#pragma once
// An object the editor carries leaves no surfaces in the terrain grids:
// they are taken out, and efNoSurfaces and efNoGeometricSurf keep them out
// of it and its attaches, until it is set down again.
namespace TOK {
class GameObject;
}

namespace EDIT {

void LiftObjectSurfaces(TOK::GameObject& object);
// Gives back the two flags the class does not set itself and stamps the
// surfaces again.
void SetDownObjectSurfaces(TOK::GameObject& object);

} // namespace EDIT
