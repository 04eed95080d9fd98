-- The sample picture: appended to Global/autorun.lua, it asks for a
-- screenshot of the tenth frame the strategy camera shows the realm, waits
-- until it is written and quits. The picture test compares it with its
-- reference. The terrain cursor, which follows the mouse, is left out, and
-- the camera is locked where the sample put it: offscreen the cursor rests
-- in the window's corner, which would scroll the strategy camera away.
SetVar("gfx.RenderTerrainCursor", 0)
terminal = terminal or {}
local frames, asked = 0, false
function terminal.OnRender()
	frames = frames + 1
	if frames == 1 then camera.Lock() end
	if not asked and frames >= 10 then
		WriteScreenshot('MyDocuments/sample.png')
		asked = true
	elseif asked and ScreenshotWritten() then
		quit()
	end
end
