-- luarun's folder is the global file system: the engine's io, loaders and
-- UTF-8 tables work on it as in the game.
local f = assert(io.open("engine_files.lua"))
print(f:read("*l"))
f:close()
print(io.exists("engine_files.lua"), io.exists("nowhere.lua"))
print(io.open("nowhere.lua"))
print(loadfile("NoWhere.lua"))
print(utf8.len("h\195\169"), Utf8.GetCharPos("h\195\169", 1))
print(type(IsFolderUnpacked), IsFolderUnpacked("nowhere"))
