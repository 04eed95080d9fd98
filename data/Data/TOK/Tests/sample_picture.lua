-- The sample picture: appended to Global/autorun.lua, it asks for a
-- screenshot of the tenth frame the strategy camera shows the realm, waits
-- until it is written and quits. The picture test compares it with its
-- reference. The terrain cursor, which follows the mouse, is left out. The
-- camera is locked where the sample put it (offscreen the cursor rests in
-- the window's corner, which would scroll the strategy camera away), and
-- the game is paused as the realm starts, so that every run shows the same
-- moment of the game. The particles, which step with the real frame time,
-- are left out too.
SetVar("gfx.RenderTerrainCursor", 0)
-- The picture shows the interface's panel over the realm.
SetVar("gfx.InterfaceInScreenshot", 1)
-- The water's waves follow the clock too: they are held at their first frame.
SetVar("gfx.WaterAnimDuration", 0)
-- The hearth's flicker follows the game clock, which the pause stops at no
-- fixed moment: it is left out too.
local place = game.PlaceAndInit2
function game.PlaceAndInit2(class, ...)
	if class ~= "Hearth" then return place(class, ...) end
end
local start_effects = game.StartSampleEffects
function game.StartSampleEffects(ground)
	start_effects(ground)
	SetVar("gfx.RenderParticles", 0)
end
local start_camera = game.StartSampleCamera
function game.StartSampleCamera()
	start_camera()
	camera.Lock()
	game.Pause()
end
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
