-- Run-time error messages, word for word, and how errors unwind.
local function try(f, ...)
  local ok, e = pcall(f, ...)
  print(ok, tostring(e))
end

print("-- names in messages")
try(function() undefinedfunction() end)
try(function() local t; t.x = 1 end)
try(function() local t = {}; return t.x.y end)
try(function() local t = {}; return t + 1 end)
try(function() local t = {}; return 1 + t end)
try(function() return {} .. "x" end)
try(function() local s = "a"; return s .. {} end)
try(function() return #nil end)
try(function() local up = nil; return (function() return up.x end)() end)
try(function() local o = {}; o:method() end)
try(function() return ("x")() end)
try(function() local a = 1; a() end)

print("-- metamethod loops and depth")
local self = {}
setmetatable(self, {__index = self})
try(function() return self.missing end)
local newself = {}
setmetatable(newself, {__newindex = newself})
try(function() newself.x = 1 end)
local deep = setmetatable({}, {})
getmetatable(deep).__index = function(t, k) return t[k] end
try(function() return deep.x end)
local function recurse(n) return 1 + recurse(n + 1) end
try(recurse, 1)
local depth = 0
local function count() depth = depth + 1; count() end
pcall(count)
print("calls before overflow", depth)
try(count)

print("-- error values and handlers")
try(error, "plain", 0)
print(select(2, pcall(error, {1}))[1])
try(error)
try(function() error("with position") end)
try(function() error("level two", 2) end)
print(xpcall(function() error("x") end, function(m) return "handled: " .. m end))
print(xpcall(function() error("x") end, function(m) error("again") end))
print(select("#", pcall(error)))

print("-- unwinding restores the state")
local t = setmetatable({}, {__index = function() error("inside __index") end})
for i = 1, 3 do try(function() return t.x end) end
local co = coroutine.create(function() local x = nil; return x.field end)
print(coroutine.resume(co))
print(coroutine.resume(co))
print(pcall(pcall))
print(pcall(pcall, error, "nested"))
