-- Run-time error messages and protected calls.
local function try(f, ...) print(pcall(f, ...)) end
local t = {}
try(function() return undefinedGlobal.x end)
try(function() local l; return l.x end)
try(function() return t.a.b end)
try(function() undefinedFunction() end)
try(function() t.method() end)
try(function() t:method() end)
try(function() return 1 + {} end)
try(function() local s = "x"; return s + 1 end)
try(function() return {} .. "x" end)
try(function() return 1 < "2" end)
try(function() return {} < {} end)
try(function() return #nil end)
try(function() error("message") end)
try(function() error("no position", 0) end)
print(select(2, pcall(error, {code = 1})).code)
try(function() error() end)
try(error, "direct")
local function level2() error("from caller", 2) end
try(function() level2() end)
print(xpcall(function() error("handled") end, function(m) return "handler got: " .. m end))
print(select("#", pcall(error)))
local ok, e = pcall(function() local x = setmetatable({}, {__index = function() error("index failed") end}); return x.y end)
print(ok, e)
print(pcall(pcall))
print(pcall(string.rep))
print(pcall(setmetatable, {}, 1))
local depth = 0
local function recurse() depth = depth + 1; return recurse() + 1 end
local ok2, msg = pcall(recurse)
print(ok2, string.match(msg, "stack overflow") ~= nil)
