-- The engine's first script: runs once every library is registered, before
-- the base classes load.

-- The engine hands every text id shown to the player to this function. The
-- sample ships no translations, so a text id "[[id][default][context]]"
-- shows its default text.
function TranslateText(id)
	local default = string.match(id, "^%[%[[^%]]*%]%[(.-)%]%[.-%]%]$")
	return default or id
end

-- The sample game's terrain, read once the script state is up: the terrain
-- types in the order of the index that tools/realmgen writes into the
-- realm's type grid, and limits under which the Valley's hills are walkable.

TerrainTextures = {
	terrains = {
		[0] = { name = "Grass", texture = "Textures/Terrain/grass.dds", tiles = 4 },
		[1] = { name = "Sand", texture = "Textures/Terrain/sand.dds", tiles = 4 },
		[2] = { name = "Rock", texture = "Textures/Terrain/rock.dds", tiles = 2, vertical = true },
		[3] = { name = "Mud", texture = "Textures/Terrain/mud.dds", tiles = 4 },
	},
}

-- Whole degrees of slope, and height units of water, that a walker still crosses.
SetVar("const.MaxPassableTerrainSlope", 30)
SetVar("const.MaxPassableWaterDepth", 20)
