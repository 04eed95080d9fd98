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
		[0] = { name = "Grass", texture = "Textures/Terrain/grass.dds", diffuse = "grass.dds", tiles = 4 },
		[1] = { name = "Sand", texture = "Textures/Terrain/sand.dds", diffuse = "sand.dds", tiles = 4 },
		[2] = { name = "Rock", texture = "Textures/Terrain/rock.dds", diffuse = "rock.dds", tiles = 2, vertical = true },
		[3] = { name = "Mud", texture = "Textures/Terrain/mud.dds", diffuse = "mud.dds", tiles = 4 },
		[4] = { name = "Paving", texture = "Textures/Terrain/paving.dds", diffuse = "paving.dds", tiles = 4 },
		[5] = { name = "Soil", texture = "Textures/Terrain/soil.dds", diffuse = "soil.dds", tiles = 4 },
	},
	-- The shadow of passing clouds: a slow drift towards the north-east.
	cloudsshadow = { texture = "Textures/Terrain/clouds.dds", tiles = 8, speedX = 2, speedY = 1 },
}

-- What the editor's type brush lays where two types meet: worn soil between
-- grass and paving, scree sand at the foot of rock.
TransitionTerrains = { Soil = "Grass:Paving", Sand = "Grass:Rock" }

-- Whole degrees of slope, and height units of water, that a walker still crosses.
SetVar("const.MaxPassableTerrainSlope", 30)
SetVar("const.MaxPassableWaterDepth", 20)

-- The valley's haze, a new realm's fog colour, to which the renderer clears the screen.
SetVar("gfx.FogColor", 0xFF8CA6BF)

-- A new realm's light: a warm sun high over a bluish sky light, placed as
-- the clear weather places it. The renderer's defaults are black, which
-- leaves the lit ground black.
SetVar("gfx.SunColor", 0xFFB4AA96)
SetVar("gfx.SunBackColor", 0xFF404858)
SetVar("gfx.SkyColor", 0xFF50586A)
SetVar("gfx.SunWidthAngle", 135)
SetVar("gfx.SunHeightAngle", 60)

-- Shadows: a 1024-texel map of the sun's view near the camera, holding
-- depth where the card can (so that models shade one another too), cast on
-- the ground and on the models that receive them.
SetVar("gfx.Shadowmap", 1)
SetVar("gfx.ShadowmapSize", 1024)
SetVar("gfx.ShadowmapDepth", 1)
SetVar("gfx.ShadowOnTerrain", 1)

-- Depth biases against shadow acne, by set; a class names its set in its
-- "ShadowBias" member, the rest take "default". Script numbers are integers,
-- so fractions are written as text. game.ReloadShadowBias() reads them again.
ShadowBias = {
	default = { ssdb = "0.0005", sssb = "1.5", ssrb = "0.002", tsdb = "0.001", tssb = "2", tsrb = "0.004", faces = "back" },
	terrain = { ssdb = "0.75", sssb = "0", ssrb = "0.001", faces = "back" },
	foliage = { ssdb = "0.002", sssb = "2", ssrb = "0.006", tsdb = "0.002", tssb = "2", tsrb = "0.008", faces = "all" },
}

-- The sample's meshes and effects name their pictures by file name alone
-- ("rock.dds", "Particles/smoke.dds"): they are found in the summer set's
-- folder, Textures/Summer/.
SetVar("gfx.TextureSet", "Summer")

-- The ground is drawn from its terrain types' textures.
SetVar("gfx.TerrainTexture", 1)

-- Room for the trails of moving objects (the walker leaves one): eight
-- trails of up to 32 rows, a row every 100 ms of the object's time.
SetVar("gfx.MaxTrails", 8)
SetVar("gfx.MaxTrailLength", 32)
SetVar("gfx.TrailSamplingTime", 100)

-- The cursor's markers: a white sphere on the ground under the mouse and a
-- red one round the object picked there.
SetVar("gfx.RenderTerrainCursor", 1)

-- The sample's screens: the console prints to standard output, and the
-- ending splash ends the program at once. The interface layer draws a
-- loading line until the realm is shown, then the sample's panel.
UI = UI or {}
function UI.IsInited() return true end
function UI.AddConsoleLog(text) print(text) end
function UI.ShowConsoleLog() end
function UI.DestroyConsole() end
function UI.ShowLoadingScreen() UI.loading = true UIL.Invalidate() end
function UI.HideLoadingScreen() UI.loading = false UIL.Invalidate() end
function UI.ShowInGameInterface() end
function UI.IsShownInGameInterface() return false end
function UI.ShowSplashEnding() quit() end

-- The panel: a nine-slice frame with its centre marked in the picture, an
-- icon, an outlined title, a shadowed line under it, a rule and a pointer;
-- below it the minimap in a frame of its own.
local panel_picture = "Common/ui/sample/panel.tga"
function RenderUIL()
	if UI.loading then
		UIL.StretchTextShadow("Loading the valley...", box(20, 20, 20, 20), "Arial, 16", -1, RGB(0, 0, 0), 2, point(1, 1))
		return
	end
	UIL.DrawFrame(panel_picture, box(10, 10, 250, 112), UIL.GetCenterRectangle(panel_picture), true, false)
	UIL.DrawImage("Common/ui/sample/icon.tga", box(22, 22, 54, 54))
	UIL.StretchTextOutline("Vellora", box(66, 22, 66, 22), "Arial, 16, bold", RGB(250, 225, 150), RGB(40, 25, 10), 1)
	UIL.StretchTextShadow("The valley at dawn", box(66, 48, 66, 48), "Arial, 16", RGB(235, 235, 235), RGB(0, 0, 0), 2, point(1, 1))
	UIL.DrawLine(point(22, 80), point(238, 80), RGB(200, 160, 70))
	UIL.DrawSolidTriangle(point(216, 88), point(236, 88), point(226, 100), RGB(200, 160, 70))
	-- While editing, the brush's status in a frame under the panel: each
	-- pictogram with its text, then the brush's settings one to a line; the
	-- frame widens to the longest line. The minimap's frame comes below.
	local minimap_top = 118
	local lines = {}
	if editor and GetVar("EditorState.Active") == 1 then
		for i = 1, 2 do
			local icon, text = GetVar("EditorState.StatusIcon" .. i), GetVar("EditorState.StatusText" .. i)
			if icon ~= "" or text ~= "" then lines[#lines + 1] = { icon = icon, text = text } end
		end
		for setting in string.gmatch(GetVar("EditorState.StatusText3"), "[^;]+") do
			lines[#lines + 1] = { text = string.gsub(setting, "^ +", "") }
		end
	end
	if #lines > 0 then
		local right, bottom = 250, 128
		for _, line in ipairs(lines) do
			local left = line.icon and 62 or 22
			local text_right = left + UIL.MeasureText(line.text, "Arial, 16"):sizex() + 12
			if text_right > right then right = text_right end
			bottom = bottom + (line.icon and 36 or 20)
		end
		UIL.DrawFrame(panel_picture, box(10, 118, right, bottom + 8), UIL.GetCenterRectangle(panel_picture), true, false)
		local y = 128
		for _, line in ipairs(lines) do
			if line.icon then
				if line.icon ~= "" then UIL.DrawImage(line.icon, box(22, y, 54, y + 32)) end
				UIL.StretchTextShadow(line.text, box(62, y + 7, 62, y + 7), "Arial, 16", RGB(235, 235, 235), RGB(0, 0, 0), 2, point(1, 1))
				y = y + 36
			else
				UIL.StretchTextShadow(line.text, box(22, y, 22, y), "Arial, 16", RGB(235, 235, 235), RGB(0, 0, 0), 2, point(1, 1))
				y = y + 20
			end
		end
		minimap_top = bottom + 18
	end
	UIL.DrawFrame(panel_picture, box(10, minimap_top, 122, minimap_top + 112), UIL.GetCenterRectangle(panel_picture), true, false)
	UIL.DrawMinimap(box(18, minimap_top + 8, 114, minimap_top + 104))
end

-- Game-time threads, in the table "game" where the mission scripts run:
-- coroutines that sleep in game milliseconds. Threads wake in the order of
-- their wake time, and of their creation for equal times, so every run steps
-- them alike. The scheduler's state lives in game, so a saved game carries
-- its threads; the functions reach it through game each time, since a load
-- puts the saved copy in its place.
game = game or {}
game.GameTimeThreads = game.GameTimeThreads or { list = {}, next_id = 0, time = 0 }

function game.CreateGameTimeThread(fn, ...)
	local scheduler = game.GameTimeThreads
	scheduler.next_id = scheduler.next_id + 1
	local args = { ... }
	scheduler.list[#scheduler.list + 1] = {
		id = scheduler.next_id,
		wake = scheduler.time,
		co = coroutine.create(function() fn(unpack(args)) end),
	}
end

function game.Sleep(ms)
	coroutine.yield(ms)
end

function game.GameTime()
	return game.GameTimeThreads.time
end

local function earliest(threads, limit)
	local best
	for i, t in ipairs(threads) do
		if t.wake <= limit and (not best or t.wake < threads[best].wake) then best = i end
	end
	return best
end

function game.Advance(target, set_time)
	local scheduler = game.GameTimeThreads
	local threads = scheduler.list
	while true do
		local i = earliest(threads, target)
		if not i then break end
		local t = threads[i]
		scheduler.time = t.wake
		set_time(scheduler.time)
		local ok, ms = coroutine.resume(t.co)
		if not ok then print("game-time thread: " .. tostring(ms)) end
		if ok and coroutine.status(t.co) ~= "dead" then
			t.wake = scheduler.time + (ms or 0)
		else
			table.remove(threads, i)
		end
	end
	scheduler.time = target
	set_time(target)
end

-- The window's events: the sample has no screen controls to hand keys,
-- clicks or a new size to, so each goes on to the engine's own targets (the
-- camera, the key bindings). A handler left out would be reported on every
-- event.
terminal = terminal or {}
for _, name in ipairs({
	"OnKbdChar", "OnKbdKeyUp", "OnKbdKeyDown",
	"OnMouseMove", "OnMousePos", "OnMouseWheelForward", "OnMouseWheelBack",
	"OnLButtonDown", "OnLButtonUp", "OnLButtonDoubleClick",
	"OnRButtonDown", "OnRButtonUp", "OnRButtonDoubleClick",
	"OnMButtonDown", "OnMButtonUp", "OnMButtonDoubleClick",
	"OnSystemSize", "OnSystemActivate", "OnSystemInactivate",
}) do
	terminal[name] = function() return const.eContinueProcessing end
end

-- The strategy camera's keys: the arrow keys pan it.
userconfig = userconfig or {}
userconfig.GameKeyBinds = { CameraForward = "Up", CameraBack = "Down", CameraLeft = "Left", CameraRight = "Right" }

-- The engine names the files that changed on disk while the game runs;
-- the sample reloads nothing.
function FileSystemChanged(changes) end

-- The real time the engine hands on every advance.
RealTime = 0
function Advance(t) RealTime = t end
function now() return RealTime end

-- The script object that the last PlaceAndInit2 made.
local function last_placed()
	return game.g_LuaObjRefs[game.last_handle]
end

-- The sample's construction rule: a new house drafted near (x, y) snaps
-- flush against its neighbours; it is built at the best snap where
-- GetIntersections finds nothing in its way, and keeps the heights it may
-- stand at. Each try is a house of its own.
function game.BuildHouseNear(neighbours, x, y)
	game.PlaceAndInit2("House", x, y)
	local draft = last_placed()
	local snaps = game.GetSnapPositions(game.objlist:new{ draft }, neighbours, 1200, 0) or {}
	game.__DestroyObject(draft)
	for _, offset in ipairs(snaps) do
		game.PlaceAndInit2("House", x + offset:x(), y + offset:y())
		local house = last_placed()
		if #game.GetIntersections(house, neighbours, false) == 0 then
			house.lowest_z, house.highest_z = game.GetPlaceZMinMax(house)
			return house
		end
		game.__DestroyObject(house)
	end
end

-- The town's one resource: the house makes three wood a tick, the worker
-- uses one; the resource log keeps the history, and the stock held every
-- second. A minute of history is enough for the graph.
local wood = 1
local history = 60000

-- Sums over the last second; the graph shows half a minute.
local function configure_resource_log()
	SetVar("const.ecResourceLogHistoryInterval", 1000)
	SetVar("const.ecDisplayGraphPeriod", 30000)
	SetVar("const.rgbAmount", RGB(230, 200, 60))
	SetVar("const.rgbProduction", RGB(60, 200, 60))
	SetVar("const.rgbConsumption", RGB(220, 60, 60))
end

local function first_of(class_name)
	for handle = 1, game.last_handle do
		local object = game.g_LuaObjRefs[handle]
		if object and object.class == class_name then return object end
	end
end

local function log_resources(state)
	if not game.__ResourceLogAdd then return end
	local now = game.GameTime()
	local house, worker = first_of("House"), first_of("Worker")
	if house then
		game.__ResourceLogAdd(house, now, wood, 3)
		state.wood = state.wood + 3
	end
	if worker and state.wood > 0 then
		game.__ResourceLogAdd(worker, now, wood, -1)
		state.wood = state.wood - 1
	end
	if state.tick % 10 == 0 then
		game.__ResourceLogAddGlobal(now, wood, state.wood)
		game.__ResourceLogTrim(now - history)
	end
end

-- The strategy camera's tuning; cameraRTS.Activate applies it.
gfx = gfx or {}
gfx.RTSCamera = {
	MinHeight = 20, MaxHeight = 75,
	MoveSpeedNormal = 40, MoveSpeedFast = 160,
	LookatDist = 40,
	MinZoom = 700, MaxZoom = 1500,
}

-- The player looks north up the village road to the first house, where the
-- sample's objects and effects stand, with the pond beyond, through the
-- strategy camera, where the renderer has registered the cameras.
function game.StartSampleCamera()
	if not cameraRTS then return end
	cameraRTS.Activate()
	local x, y = 3000, 2700
	local ground = terrain.GetSurfaceHeight(point(x, y))
	cameraRTS.SetCamera(point(x, y - 2000, ground + 1800), point(x, y, ground))
end

-- Grass tufts in every grass cell from fixed packed values: sixteen plants
-- along a diagonal of the cell, upright, at full size (15), each turned one
-- heading step further. A value holds x and y in 1/256 of the cell, then
-- the class (0: the first name given), size, upright and heading.
function game.PlantSampleGrass()
	local columns, rows = terrain.GetGrassMapSize()
	for row = 0, rows - 1 do
		for column = 0, columns - 1 do
			local values = {}
			for k = 0, 15 do
				local x, y = 8 + 7 * k, 16 + 5 * k
				values[k + 1] = (((x * 256 + y) * 32 * 32 + 15) * 2 + 1) * 32 + k
			end
			terrain.PlaceGrassVector(column, row, values, { "GrassTuft" })
		end
	end
end

-- The object methods; scripts call them with the object first.
local o = g_CObjectFuncs

-- A walker with a sack on his back and a trail of dust behind him crosses
-- the realm: each game tick he faces his goal and walks on for the tick's
-- time along a fresh path round the houses. His first goal is the tree
-- nearest to him; a goal he reaches, or cannot, makes way for a new one
-- drawn from the synchronised generator.
-- While the thread sleeps it holds only plain data (the goal as numbers,
-- the walker's script object), so a save carries it.
local tick = 100

function game.StartSampleWalker(x, y)
	game.PlaceAndInit2("Walker", x, y)
	local walker = last_placed()
	walker.walk_state = const.esWalk
	game.PlaceAndInit2("Sack", x, y)
	o.Attach(walker, last_placed(), o.GetSpotBeginIndex(walker, const.spCarry))
	game.PlaceAndInit2("DustTrail", x, y)
	o.Attach(walker, last_placed(), o.GetSpotBeginIndex(walker, -1, const.spTrail1))
	local goal_x, goal_y
	local tree = game.FindNearest and game.FindNearest({ classes = "Tree" }, o.GetPos(walker))
	if tree then
		local at = o.GetPos(tree)
		goal_x, goal_y = at:x(), at:y()
		walker.first_goal = tree
	end
	game.CreateGameTimeThread(function()
		while true do
			if not goal_x then
				goal_x, goal_y = 600 + SyncRand(11000), 600 + SyncRand(11000)
			end
			g_CObjectFuncs.Face(walker, point(goal_x, goal_y), tick)
			if g_CObjectFuncs.GotoFastForward(walker, point(goal_x, goal_y), tick) ~= 1 then goal_x = nil end
			game.Sleep(tick)
		end
	end)
	return walker
end

-- A stone thrown at the first house: every 50 ms of game time a bounce
-- controller moves it on, off the ground and the house, and the stone is
-- placed where it went, until it lies still. The thread keeps the
-- controller in its saved form, so a save carries the throw; the hits are
-- noted in game.SampleState.stone.
local bounce_step = 50

function game.ThrowSampleStone(x, y, z, velocity)
	game.PlaceAndInit2("Stone", x, y)
	local stone = last_placed()
	o.SetPos(stone, point(x, y, z), 0)
	local _, blob = game.CreateBounceController(stone, velocity, 980, 100, 400, bounce_step):GetPersistInfo()
	local noted = { hits = {}, at_rest = false }
	game.SampleState.stone = noted
	game.CreateGameTimeThread(function()
		while not noted.at_rest do
			-- The controller itself is no plain data: it is gone before the sleep.
			do
				local controller = game.UnpersistBounceController(stone, blob)
				local rest, pos, used = controller:Simulate()
				g_CObjectFuncs.SetPos(stone, pos, bounce_step)
				if used < bounce_step then noted.hits[#noted.hits + 1] = pos:x() end
				noted.at_rest = rest
				_, blob = controller:GetPersistInfo()
			end
			game.Sleep(bounce_step)
		end
	end)
	return stone
end

-- A walker that goes by the library "pf": given a path to a goal, whose end
-- his lock keeps free of other walkers, he takes one step after another,
-- each over the time it takes. At the goal, or where it is taken or out of
-- reach, he draws the next, or takes the next stop of his round when he has
-- one (pairs of x and y, so that a save carries it). He sleeps at least a
-- tick a step, and holds no point while he sleeps.
function game.StartSamplePathWalker(x, y, class, round)
	game.PlaceAndInit2(class or "Walker", x, y)
	local walker = last_placed()
	walker.walk_state = const.esWalk
	game.CreateGameTimeThread(function()
		local stop = 0
		while true do
			local goal_x, goal_y
			if round then
				stop = stop % #round + 1
				goal_x, goal_y = round[stop][1], round[stop][2]
			else
				goal_x, goal_y = 600 + SyncRand(11000), 600 + SyncRand(11000)
			end
			if pf.FindPath(walker, point(goal_x, goal_y)) then
				local state, pos, duration
				repeat
					state, pos, duration = pf.GetNextPoint(walker)
					if state == const.pfInProgress then
						o.Face(walker, pos, duration)
						o.SetPos(walker, pos, duration)
					end
					pos = nil
					game.Sleep(state == const.pfInProgress and duration > tick and duration or tick)
				until state ~= const.pfInProgress
			end
			game.Sleep(tick)
		end
	end)
	return walker
end

-- The village round the first house, all at fixed places, so that it draws
-- nothing from the synchronised generator: the road on to the south, houses
-- facing it from both sides (headings in degrees), oaks in groups, the
-- fountain, two villagers and the hound going their rounds, and the jetty on
-- the pond's south shore, reaching out over the water.
local village = {
	roads = { { 3000, 900 } },
	houses = { { 2250, 2250, 90 }, { 3750, 2250, 270 }, { 2250, 1350, 90 }, { 3750, 1350, 270 } },
	oaks = { { 1700, 3500 }, { 1400, 3100 }, { 1900, 4000 }, { 4700, 3700 }, { 5000, 3300 }, { 4600, 4200 },
		{ 3400, 5200 }, { 3800, 5600 }, { 3000, 5500 }, { 1500, 1500 }, { 1800, 1000 }, { 1200, 1100 } },
	fountain = { 2400, 2800 },
	villagers = {
		{ 2900, 600, { { 2900, 2600 }, { 2900, 600 } } },
		{ 2550, 2550, { { 3450, 1800 }, { 4300, 2700 }, { 2550, 2550 } } },
	},
	hound = { 4200, 1800, { { 4600, 3300 }, { 3300, 3800 }, { 2000, 2600 }, { 2400, 1100 }, { 4200, 1800 } } },
	jetty = { 4400, 7250, 90 },
}

local function place_turned(class, at)
	game.PlaceAndInit2(class, at[1], at[2])
	local object = last_placed()
	if at[3] and o.SetAngle then o.SetAngle(object, at[3], 0) end
	return object
end

function game.BuildSampleVillage()
	for _, at in ipairs(village.roads) do place_turned("Road", at) end
	for _, at in ipairs(village.houses) do place_turned("House", at) end
	for _, at in ipairs(village.oaks) do place_turned("Oak", at) end
	place_turned("Fountain", village.fountain)
	place_turned("Jetty", village.jetty)
	if not (SyncRand and pf and o.SetPos) then return end
	for _, villager in ipairs(village.villagers) do
		game.StartSamplePathWalker(villager[1], villager[2], "Walker", villager[3])
	end
	game.StartSamplePathWalker(village.hound[1], village.hound[2], "Hound", village.hound[3])
end

-- The houses go to players 0 and 1 in turn, in the order they were placed,
-- and take their owner's colour.
local function colour_houses()
	local player_colors = { RGB(200, 40, 40), RGB(40, 80, 200), RGB(40, 160, 60), RGB(220, 190, 40) }
	local count = 0
	for handle = 1, game.last_handle do
		local house = game.g_LuaObjRefs[handle]
		if house and house.class == "House" and game.IsValid(house) then
			o.SetPlayer(house, count % 2)
			o.SetColor(house, player_colors[o.GetPlayer(house) + 1])
			count = count + 1
		end
	end
end

-- A ruin fades out over two seconds of game time and is then taken away.
function game.StartSampleRuin(x, y)
	game.PlaceAndInit2("Ruin", x, y)
	local ruin = last_placed()
	game.CreateGameTimeThread(function()
		for opacity = 95, 0, -5 do
			o.SetOpacity(ruin, opacity)
			game.Sleep(100)
		end
		game.__DestroyObject(ruin)
	end)
	return ruin
end

-- A shape-shifter shows a worker and a hound in turn, three seconds each.
function game.StartSampleShapeshifter(x, y)
	game.PlaceAndInit2("Werewolf", x, y)
	local shifter = last_placed()
	game.CreateGameTimeThread(function()
		while true do
			game.Sleep(3000)
			o.ChangeEntity(shifter, shifter.current_class == "Hound" and "Worker" or "Hound")
		end
	end)
	return shifter
end

-- The worker works: a stroke lands at the action moment of each loop of
-- its work animation. A thread woken a little late still strikes once and
-- then waits for the end of that loop.
function game.StartSampleWork(worker, state)
	state.strokes = 0
	o.SetState(worker, const.esWork)
	game.CreateGameTimeThread(function()
		while true do
			game.Sleep(o.TimeToActionMoment(worker))
			state.strokes = state.strokes + 1
			game.Sleep(o.TimeToAnimEnd(worker))
		end
	end)
end

-- The sample's rules, started by the mission script: every 100 ms of game
-- time one draw from the synchronised generator only, so a game replays
-- alike from the same state and inputs; a few objects, a flag on the first
-- house and a road in front of it, the walker, a stone thrown at the house,
-- and a second house built by the construction rule where the game's
-- construction functions are there; and the wood the first house makes and
-- the worker uses; the village round them. A hearth glows where the fire burns.
function game.StartSampleRules()
	local state = { tick = 0, draws = 0, sum = 0, wood = 0 }
	game.SampleState = state
	if game.__ResourceLogAdd then configure_resource_log() end
	game.CreateGameTimeThread(function()
		while true do
			state.tick = state.tick + 1
			if SyncRand then
				state.draws = state.draws + 1
				state.sum = state.sum + SyncRand(1000)
			end
			log_resources(state)
			game.Sleep(100)
		end
	end)
	if game.PlaceAndInit2 then
		game.PlaceAndInit2("House", 3000, 3000)
		local first = last_placed()
		game.PlaceAndInit2("Road", 3000, 2100)
		game.PlaceAndInit2("Worker", 3100, 2600)
		if o and o.TimeToActionMoment then game.StartSampleWork(last_placed(), state) end
		game.PlaceAndInit2("Oak", 2800, 3300)
		game.PlaceAndInit2("Hearth", 3350, 2650)
		if o and o.Attach then
			game.PlaceAndInit2("Flag", 3000, 3000)
			o.Attach(first, last_placed(), o.GetSpotBeginIndex(first, const.spFlag))
		end
		if SyncRand and o and o.GotoFastForward then state.walker = game.StartSampleWalker(2600, 2600) end
		if SyncRand and pf and o and o.SetPos then game.StartSamplePathWalker(9000, 9000) end
		if game.CreateBounceController and o.SetPos then
			local ground = o.GetVisualPos(first):z()
			game.ThrowSampleStone(2000, 3000, ground + 100, point(600, 0, 400))
		end
		if game.GetSnapPositions then game.BuildHouseNear(game.objlist:new{ first }, 4000, 3100) end
		if o then game.BuildSampleVillage() end
		if o and o.SetColor then
			colour_houses()
			game.StartSampleRuin(6000, 6000)
		end
		if o and o.ChangeEntity then game.StartSampleShapeshifter(3400, 3400) end
		if game.PlaceParticles and o and o.SetPos then game.StartSampleEffects(o.GetVisualPos(first):z()) end
	end
end

-- The sample's effects beside the first house: smoke over a fire with
-- sparks flying from it, simulated and drawn from the start.
function game.StartSampleEffects(ground)
	SetVar("gfx.SimulateParticles", 1)
	SetVar("gfx.RenderParticles", 1)
	for _, effect in ipairs({ { "Particles/Fire", 3350, 2650 }, { "Particles/Smoke", 3350, 2650 },
			{ "Particles/Sparks", 3380, 2620 } }) do
		local placed = game.PlaceParticles(effect[1])
		if placed then o.SetPos(placed, point(effect[2], effect[3], ground), 0) end
	end
end

-- The sample's players: the first two are at war, the others keep the
-- peace; the start of the realm is heard as the sound "RealmStart" (silent
-- where Data/sound.xml defines no such sound).
function game.StartSampleDiplomacy()
	if not game.MakeEnemies then return end
	game.MakeEnemies(0, 1)
	game.MakeNeutrals(2, 3)
	if PlaySound then PlaySound("RealmStart") end
end

-- The sample's weather: a glare in the sky, then every two minutes of game
-- time the day turns hazy or clears again, the fog closing in or drawing
-- back over twenty seconds, the sun sinking or rising over a minute and the
-- skybox cross-fading over five seconds.
function game.StartSampleWeather()
	if not game.SetFogRange then return end
	AddSkySprite("Textures/Sky/glare", box(-100, -100, 100, 100), box(-120, -120, 120, 120),
		game.GameTime(), game.GameTime() + 60000, 0x80FFFFE0, 0x00FFFFE0, const.sibmAdd)
	local hazy = false
	game.CreateGameTimeThread(function()
		while true do
			game.Sleep(120000)
			hazy = not hazy
			if hazy then
				game.SetFogRange(2000, 8000, 20000)
				game.SetFogColor(0xFFB0B0C0, 20000)
				game.SetSunPos(200, 25, 60000)
				game.SetSkybox("Textures/Sky/overcast", 5000)
			else
				game.SetFogRange(5000, 20000, 20000)
				game.SetFogColor(0xFFD0E0F0, 20000)
				game.SetSunPos(135, 60, 60000)
				game.SetSkybox("Textures/Sky/clear", 5000)
			end
		end
	end)
end

-- The end of a mission: the ticks played go into map 1's local high scores
-- in the active player's name.
function game.EndSampleRules()
	local state = game.SampleState
	if not (state and HighScore) then return end
	local player = MultiUser and MultiUser.GetActive()
	HighScore.RegisterLocal(player and player.name or "", "sample", state.tick, 1)
end

-- Key bindings while a game runs: the name is a prefix and a key name ("-"
-- a release, "+" a press and its release, none every press and repeat;
-- "ctrl-" and "shift-" with those keys held). Both act on the release, so
-- one press acts once.
keybindings = keybindings or {}
keybindings["-PAUSE"] = function()
	if game.IsPaused() then game.Resume() else game.Pause() end
end
keybindings["-ctrl-s"] = function() QuickSave() end

-- The map editor, where the program has one: F3 switches it on and off.
-- While it is on, the number keys pick a brush (1 paints terrain types, 2 to
-- 6 set, raise, smooth, add and remove water), ctrl-z and ctrl-y undo and
-- redo the last stroke. The strategy camera takes editor.Camera then.
if editor then
	editor.Camera = {
		MinHeight = 10, MaxHeight = 200,
		MoveSpeedNormal = 60, MoveSpeedFast = 240,
		LookatDist = 40,
		MinZoom = 400, MaxZoom = 4000,
	}

	local function Editing() return GetVar("EditorState.Active") == 1 end

	local function Switch(on)
		if on then
			SetVar("EditorState.Active", 1)
			SetVar("EditorState.BrushType", 2)
			SetVar("EditorState.BrushSize", 400)
			SetVar("EditorState.BrushStrength", 50)
			editor.Reload()
			editor.Enter()
			if cameraRTS then cameraRTS.Activate() end
		else
			editor.Leave()
			SetVar("EditorState.Active", 0)
			editor.Reload()
		end
		if UIL and UIL.Invalidate then UIL.Invalidate() end
	end

	keybindings["-F3"] = function() Switch(not Editing()) end

	for key, brush in pairs({ ["1"] = 0, ["2"] = 2, ["3"] = 3, ["4"] = 4, ["5"] = 5, ["6"] = 6 }) do
		keybindings["-" .. key] = function()
			if not Editing() then return end
			SetVar("EditorState.BrushType", brush)
			editor.Reload()
			if UIL and UIL.Invalidate then UIL.Invalidate() end
		end
	end
	keybindings["-ctrl-z"] = function() if Editing() then editor.Undo() end end
	keybindings["-ctrl-y"] = function() if Editing() then editor.Redo() end end
	-- After every stroke of the selection brush: how many objects it holds,
	-- on the status line until the next brush change.
	function EditorSelChangedHook()
		SetVar("EditorState.StatusText3", #editor.GetSel() .. " selected")
	end

	-- What the engine's records of an object do not hold: its script
	-- members of plain values, kept per entry until the record goes.
	local entries, next_entry = {}, 0
	local function PlainMembers(object)
		local members = {}
		for k, v in pairs(object) do
			local kind = type(v)
			if type(k) == "string" and (kind == "number" or kind == "string" or kind == "boolean") then
				members[k] = v
			end
		end
		return members
	end
	local function Keep(members)
		next_entry = next_entry + 1
		entries[next_entry] = members
		return next_entry
	end
	function editor.CreateUndoEntrty(object) return Keep(PlainMembers(object)) end
	function editor.CopyUndoEntry(entry)
		local copy = {}
		for k, v in pairs(entries[entry] or {}) do copy[k] = v end
		return Keep(copy)
	end
	function editor.FreeUndoEntry(entry) entries[entry] = nil end
	function editor.ApplyUndoEntrty(object, entry)
		for k, v in pairs(entries[entry] or {}) do object[k] = v end
	end
end
