-- The base classes of the game objects and the functions the engine calls
-- on script objects. The engine reads class members raw and never follows
-- a metatable, so every class table carries the members it inherits,
-- copied in when the class is defined; objects reach them through their
-- class as metatable.

game = game or {}
game.g_Classes = game.g_Classes or {}
game.g_LuaObjRefs = game.g_LuaObjRefs or {}

local classes = game.g_Classes
local objrefs = game.g_LuaObjRefs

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

local last_handle = 0

-- Makes the script object of a new game object: its table, the engine's
-- userdata in "__cobject", its class as metatable, filed under a handle.
function game.PlaceObject(class_name, object, cobject)
	local class = classes[class_name]
	if not class then error("PlaceObject: unknown class " .. tostring(class_name)) end
	object = object or {}
	last_handle = last_handle + 1
	object.__cobject = cobject
	object.__handle = last_handle
	setmetatable(object, class)
	objrefs[last_handle] = object
	if object.Init then object:Init() end
	return object, last_handle
end

-- The engine lets go of the object; the engine itself then cuts the link
-- from "__cobject" to the game object.
function game.DoneObject(object, by_engine)
	if object.Done then object:Done(by_engine) end
	if object.__handle then objrefs[object.__handle] = nil end
end

-- The script members of one object into another, all but the links.
function game.CopyObj(dest_handle, source_handle)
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

-- Enum flags: efVisible 0x8, efBuilding 0x100, efUnit 0x200.
DefineClass("CObject", {}, {})
DefineClass("Realm", { "CObject" }, {})
DefineClass("Building", { "CObject" }, { __enumflags = 0x108, minimap_size = 2, pfclass = 0 })
DefineClass("Unit", { "CObject" }, { __enumflags = 0x208, minimap_size = 1, pfclass = 1 })
DefineClass("Tree", { "CObject" }, { __enumflags = 0x8, is_bakegrass = true, fade_distance_max = 90 })
DefineClass("House", { "Building" }, { entity = "House", sort_key = 10 })
DefineClass("Worker", { "Unit" }, { entity = "Worker" })
DefineClass("Oak", { "Tree" }, { entity = "Oak", scale_dev = 10 })

game.ReloadStaticClasses()
