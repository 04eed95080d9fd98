-- The realm's terrain pack: appended to Global/autorun.lua by
-- tools/terrainpack, it saves the vertex caches and splat maps the renderer
-- built for the realm into the realm's terrain.qpk once the realm is drawn,
-- and quits. The pack is reached through "write/", the working folder on the
-- disk: the data's layers open files but create none.
terminal = terminal or {}
local frames = 0
function terminal.OnRender()
	frames = frames + 1
	if frames == 2 then
		local folder = "write/" .. game.GetRealmFolder()
		terrain.SaveTerrainVb(folder)
		terrain.SaveSplatTextures(folder)
		quit()
	end
end
