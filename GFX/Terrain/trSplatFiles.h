#pragma once
// The splat maps in a realm's terrain pack, "slpat.NN.dds" per layer. A load
// trusts a file only when it is what the map's own build would make: DXT1,
// one texel per tile rounded up to powers of two, with every level, so a
// later edit's texel writes stay inside it.
#include <string>

namespace TOK {
class Terrain;
}

namespace GFX {

// Under the splat lock: each layer's file that passes replaces the slot;
// a missing file leaves the slot as built, another file too, with a "Debug"
// line naming it and why.
void LoadSplatTextures(const std::string& strFolder, const TOK::Terrain& terrain);
// Every slot's texture as DDS; an empty slot deletes its layer's file. All
// files are made before the pack is opened, so a failure writes nothing.
void SaveSplatTextures(const std::string& strFolder);

} // namespace GFX
