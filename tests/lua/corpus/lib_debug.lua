-- Debug library: traceback shape, getinfo, locals, upvalues, hooks, metatables and environments.
print("-- traceback")
local function recurse(n, f) if n == 0 then return f() end return (recurse(n - 1, f)) end
print(recurse(3, debug.traceback))
print(debug.traceback("message"))
print(debug.traceback("at level 2", 2))
print(debug.traceback({}) == nil, type(debug.traceback({})), debug.traceback(nil) == debug.traceback())
local deep = recurse(29, function() return debug.traceback("deep") end)
print(deep)
local _, lines = string.gsub(deep, "\n", "\n")
print("lines", lines)
print(recurse(21, function() return debug.traceback("twenty-two", 1) end))
local co = coroutine.create(function() local x = 1; coroutine.yield(x) end)
coroutine.resume(co)
print(debug.traceback(co))
print(debug.traceback(co, "coroutine message"))

print("-- getinfo")
local function target(a, b)
  local info = debug.getinfo(1)
  return info
end
local info = target(1, 2)
print(info.source, info.short_src, info.what, info.linedefined, info.lastlinedefined, info.currentline, info.nups, info.name, info.namewhat, info.func == target)
local main = debug.getinfo(1, "S")
print(main.what, main.linedefined, main.source)
local c = debug.getinfo(print)
print(c.what, c.source, c.short_src, c.currentline, c.linedefined, c.nups)
local lines = debug.getinfo(target, "L").activelines
local active = {}
for l in pairs(lines) do active[#active + 1] = l end
table.sort(active)
print(table.concat(active, " "))
print(debug.getinfo(100), debug.getinfo(1, "l").currentline)
print(pcall(debug.getinfo, 1, "X"))
print(pcall(debug.getinfo, 1, ">S"))
print(pcall(debug.getinfo, "x"))
print(pcall(debug.getinfo, print, ">L"))
local callerName
local function named() callerName = debug.getinfo(2, "n").name end
local function caller() named() end
caller()
local t = {method = function(self) return debug.getinfo(1, "n") end}
local m = t:method()
print(callerName, m.name, m.namewhat, debug.getinfo(co, 1, "l").currentline)

print("-- locals")
local function locals(p1, p2)
  local inner = "in"
  local names = {}
  for i = 1, 10 do
    local name, value = debug.getlocal(1, i)
    if not name then break end
    names[#names + 1] = name .. "=" .. (type(value) == "table" and "{}" or tostring(value))
  end
  print(table.concat(names, " "))
  print(debug.setlocal(1, 3, "changed"), inner, debug.setlocal(1, 99, 0))
end
locals(1, 2)
print(pcall(debug.getlocal, 100, 1))
print(pcall(debug.setlocal, 100, 1, 0))
print(debug.getlocal(co, 1, 1))

print("-- upvalues")
local up1, up2 = "one", "two"
local function useUps() return up1, up2 end
print(debug.getupvalue(useUps, 1), debug.getupvalue(useUps, 2))
print(debug.getupvalue(useUps, 3), debug.setupvalue(useUps, 1, "uno"), up1, debug.setupvalue(useUps, 5, 0))
print(select("#", debug.getupvalue(string.gmatch("a", "a"), 1)), select("#", debug.getupvalue(useUps, 0)))

print("-- hooks")
local events = {}
local function hook(event, line) events[#events + 1] = event .. (line and (":" .. line) or "") end
local function hooked() local x = 1
  return x end
debug.sethook(hook, "crl")
hooked()
debug.sethook()
print(table.concat(events, " "))
print(debug.gethook())
debug.sethook(hook, "l", 5)
local f, mask, count = debug.gethook()
debug.sethook()
print(f == hook, mask, count)
local counted = 0
debug.sethook(function() counted = counted + 1 end, "", 1)
for i = 1, 3 do end
debug.sethook()
print(counted > 0)
debug.sethook(co, hook, "c")
print(debug.gethook(co) == hook, select(2, debug.gethook(co)), debug.gethook() == nil)
debug.sethook(co)

print("-- metatables and environments")
local locked = setmetatable({}, {__metatable = "locked"})
print(debug.getmetatable(locked).__metatable, debug.setmetatable(locked, nil), getmetatable(locked))
print(debug.setmetatable(10, {__index = function(n, k) return n * 2 end}), (5).x, (3)[4])
debug.setmetatable(10, nil)
print(pcall(debug.setmetatable, 1, 2))
print(pcall(debug.getmetatable))
print(debug.getfenv(print) == _G, debug.getfenv(1), debug.getfenv(), debug.getfenv(newproxy()) ~= nil)
local env = {}
local function envf() return who end
print(debug.setfenv(envf, env) == envf, pcall(debug.setfenv, 1, {}))
print(pcall(debug.setfenv, envf, 1))
print(type(debug.getregistry()), debug.getregistry()._LOADED.string == string)

print("-- a refused getinfo of another thread leaves that thread as it was")
local function fresh() return coroutine.create(function() return "body" end) end
local function finished() local c = fresh(); coroutine.resume(c); return c end
for _, case in ipairs({
  {fresh, function() return "intruder" end, "fX"},
  {finished, print, "LX"},
  {finished, print, "fLX"},
}) do
  local c = case[1]()
  local before = coroutine.status(c)
  print(pcall(debug.getinfo, c, case[2], case[3]))
  print(before, coroutine.status(c), coroutine.resume(c))
end
