-- The sample picture: appended to Global/autorun.lua, it asks for a
-- screenshot of the tenth frame the strategy camera shows the realm, waits
-- until it is written and quits. The picture test compares it with its
-- reference. The terrain cursor, which follows the mouse, is left out, and
-- so is the water, whose waves and textures follow the clock.
SetVar("gfx.RenderTerrainCursor", 0)
SetVar("gfx.RenderWater", 0)
terminal = terminal or {}
local frames, asked = 0, false
function terminal.OnRender()
	frames = frames + 1
	if not asked and frames >= 10 then
		WriteScreenshot('MyDocuments/sample.png')
		asked = true
	elseif asked and ScreenshotWritten() then
		quit()
	end
end
