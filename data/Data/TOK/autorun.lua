-- The base classes of the game objects and the functions the engine calls
-- on script objects. The engine reads class members raw and never follows
-- a metatable, so every class table carries the members it inherits,
-- copied in when the class is defined; objects reach them through their
-- class as metatable.

game = game or {}
game.g_Classes = game.g_Classes or {}
game.g_LuaObjRefs = game.g_LuaObjRefs or {}

-- The classes are named in every save, so a load gives back this very
-- table; the object references are data, which a load replaces, so code
-- reaches them through game each time.
local classes = game.g_Classes

-- Kept per class, never inherited.
local own_keys = { __parents = true, __ancestors = true, __index = true, class = true }

local function GetChildren(self)
	local children = {}
	for name, class in pairs(classes) do
		for _, parent in ipairs(class.__parents) do
			if parent == self.class then children[name] = true end
		end
	end
	return children
end

local function GetDescendents(self)
	local descendants = {}
	for name, class in pairs(classes) do
		if class.__ancestors[self.class] then descendants[name] = true end
	end
	return descendants
end

-- Members of earlier parents win over later ones, own members over both.
function DefineClass(name, parents, members)
	local class = { class = name, __parents = {}, __ancestors = {} }
	for i, parent_name in ipairs(parents) do
		local parent = classes[parent_name]
		if not parent then error("class " .. name .. ": unknown parent " .. parent_name) end
		class.__parents[i] = parent_name
		class.__ancestors[parent_name] = true
		for ancestor in pairs(parent.__ancestors) do class.__ancestors[ancestor] = true end
		for key, value in pairs(parent) do
			if not own_keys[key] and class[key] == nil then class[key] = value end
		end
	end
	for key, value in pairs(members or {}) do class[key] = value end
	class.GetChildren = class.GetChildren or GetChildren
	class.GetDescendents = class.GetDescendents or GetDescendents
	class.__index = class
	classes[name] = class
	return class
end

-- The last handle given out; in game, so that a saved game carries it on.
game.last_handle = game.last_handle or 0

-- Makes the script object of a new game object: its table, the engine's
-- userdata in "__cobject", its class as metatable, filed under a handle.
function game.PlaceObject(class_name, object, cobject)
	local class = classes[class_name]
	if not class then error("PlaceObject: unknown class " .. tostring(class_name)) end
	object = object or {}
	local handle = game.last_handle + 1
	game.last_handle = handle
	object.__cobject = cobject
	object.__handle = handle
	setmetatable(object, class)
	game.g_LuaObjRefs[handle] = object
	if object.Init then object:Init() end
	return object, handle
end

-- The engine lets go of the object; the engine itself then cuts the link
-- from "__cobject" to the game object.
function game.DoneObject(object, by_engine)
	if object.Done then object:Done(by_engine) end
	if object.__handle then game.g_LuaObjRefs[object.__handle] = nil end
end

-- The script members of one object into another, all but the links.
function game.CopyObj(dest_handle, source_handle)
	local objrefs = game.g_LuaObjRefs
	local dest, source = objrefs[dest_handle], objrefs[source_handle]
	if not dest or not source then return end
	for key, value in pairs(source) do
		if key ~= "__cobject" and key ~= "__handle" then dest[key] = value end
	end
end

-- Lists of script objects that engine functions take and answer.
game.objlist = { userdatatype__ = "objlist" }
game.objlist.__index = game.objlist

function game.objlist:new(list)
	return setmetatable(list or {}, self)
end

-- Saved games. The engine writes the table game, naming through the
-- permanents what cannot be written (engine functions and tables, the
-- classes); a load reads a copy back, and these functions move it into the
-- live table. Code stays as the scripts defined it: a function, or a table
-- holding one. Data is replaced by the saved copy whole, so whatever the
-- save shared (a table a game-time thread holds and game names too) stays
-- one table; code therefore keeps no data table of game in an upvalue.
local function is_code(value)
	if type(value) == "function" then return true end
	if type(value) ~= "table" then return false end
	for _, member in pairs(value) do
		if type(member) == "function" then return true end
	end
	return false
end

-- The old data is emptied too, so that nothing still holding it keeps its
-- contents alive while the saved copy is read.
local function wipe(t)
	for key in pairs(t) do t[key] = nil end
end

function ClearLuaNonPermanent(permanents)
	local keep = {}
	for _, value in pairs(permanents) do keep[value] = true end
	for key, value in pairs(game) do
		if not keep[value] and not is_code(value) then
			if type(value) == "table" then wipe(value) end
			game[key] = nil
		end
	end
end

function ApplySavedGameTable(saved)
	for key, value in pairs(saved) do
		if not is_code(game[key]) then game[key] = value end
	end
end

-- A game object's userdata is written as its number in the save's object
-- stream, which holds the objects before the script part, and read back as
-- the object read under that number.
if game.__GetCObjectMeta then
	game.__GetCObjectMeta().__persist = function(cobject)
		local handle = GetObjectPersistHandle(cobject)
		return function() return GetCObjectFromPersistHandle(handle) end
	end
end

-- What the hooks saw, in order; outside game, so no save holds it.
SavedGameEvents = {}

function game.OnSave() SavedGameEvents[#SavedGameEvents + 1] = "OnSave" end
function GlobalOnLoad() SavedGameEvents[#SavedGameEvents + 1] = "GlobalOnLoad" end
function game.OnLoad() SavedGameEvents[#SavedGameEvents + 1] = "OnLoad" end

-- Enum flags: efVisible 0x8, efBuilding 0x100, efUnit 0x200, efESO 0x400, efDestlock 0x800.
DefineClass("CObject", {}, {})
DefineClass("Realm", { "CObject" }, {})
DefineClass("Building", { "CObject" }, { __enumflags = 0x108, minimap_size = 2, pfclass = 0 })
DefineClass("Unit", { "CObject" }, { __enumflags = 0x208, minimap_size = 1, pfclass = 1 })
DefineClass("Tree", { "CObject" }, { __enumflags = 0x8, is_bakegrass = true, fade_distance_max = 90, ShadowBias = "foliage" })
-- Fade distances in metres: drawn fully up to the range's near end, gone past its far end.
DefineClass("House", { "Building" }, { entity = "House", sort_key = 10,
	fade_distance_min = 150, fade_distance_max = 250, fade_distance_range = 40 })
DefineClass("Jetty", { "Building" }, { entity = "Jetty" })
DefineClass("Worker", { "Unit" }, { entity = "Worker" })
DefineClass("Walker", { "Unit" }, { entity = "Worker", radius = 30 })
DefineClass("Flag", { "CObject" }, { __enumflags = 0x8, entity = "Flag", fade_distance_min = 60, fade_distance_max = 100 })
-- Objects of classes from CDTObject take their texture from "texture": a
-- file name, or '+' and a suffix put before the dot of the material's own.
DefineClass("CDTObject", { "CObject" }, {})
DefineClass("Banner", { "CDTObject" }, { __enumflags = 0x8, entity = "Flag", texture = "+_red",
	x_offset = 0, y_offset = 0, scale = 1000, fade_distance_min = 60, fade_distance_max = 100 })
DefineClass("Sack", { "CObject" }, { __enumflags = 0x8, entity = "Sack" })
-- Visible and efEditorSnappable (0x20): the editor snaps a dropped piece onto
-- a neighbour's spot of the same "Snap" name.
DefineClass("WallPiece", { "CObject" }, { __enumflags = 0x28, entity = "WallPiece" })
-- Objects of classes from TrailObject are ribbons behind their parent: hung
-- on its spot "Trail1", they span its numbered trail spots and keep the
-- last trail_length samples, drawn with the picture in "texture".
DefineClass("TrailObject", { "CObject" }, { __enumflags = 0x8 })
DefineClass("DustTrail", { "TrailObject" }, { trail_length = 24, texture = "Textures/Trails/dust.dds" })
-- Drawn as a decal on the terrain grid; decals of a lower sort key go first.
DefineClass("Road", { "CObject" }, { __enumflags = 0x8, entity = "Road", sort_key = 1 })
DefineClass("Stone", { "CObject" }, { __enumflags = 0x8, entity = "Stone" })
-- A hearth stone's glow, a point light (game flag 0x80000): its colour
-- flickers between color0 and color1 through 128 random steps each second
-- of its clock; radii in centimetres, colours 0xRRGGBB, intensities in
-- percent.
DefineClass("Hearth", { "CObject" }, { __enumflags = 0x8, __gameflags = 0x80000, entity = "Stone",
	radiusInner = 100, radiusOuter = 800, color0 = 0xFF9040, intensity0 = 100, color1 = 0xFFD080, intensity1 = 60,
	time0 = 0, time1 = 1000, behavior = 2 })
DefineClass("Oak", { "Tree" }, { entity = "Oak", scale_dev = 10 })
DefineClass("GrassTuft", { "CObject" }, { __enumflags = 0x8, is_bakegrass = true, entity = "GrassTuft" })
-- Where a walker will stop, so that the next one stops elsewhere; never drawn.
DefineClass("Destlock", { "CObject" }, { __enumflags = 0x800 })
-- The markers game.AddPathTrace drops along a path.
DefineClass("PathNode", { "CObject" }, { __enumflags = 0x8 })
-- Particle effects placed as objects; their sound comes from the file's name.
DefineClass("ParSystem", { "CObject" }, { __enumflags = 0x8 })
-- efVisible and efESO: heard whenever near, its sound named by idSound.
DefineClass("Fountain", { "CObject" }, { __enumflags = 0x408, entity = "Fountain", idSound = "fountain" })
-- What is left of a house: it fades away and goes.
DefineClass("Ruin", { "Building" }, { entity = "House" })
DefineClass("Hound", { "Unit" }, { entity = "Hound" })
-- A unit that shows the entity of another class at times (ChangeEntity).
DefineClass("Shapeshifter", { "Unit" }, {})
DefineClass("Werewolf", { "Shapeshifter" }, { entity = "Worker" })

game.ReloadStaticClasses()
