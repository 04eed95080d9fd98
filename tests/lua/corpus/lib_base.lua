-- Base library: conversions, varargs helpers, errors, environments, loaders.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  print(table.concat(t, " ", 1, t.n))
end
local function try(f, ...) show(pcall(f, ...)) end

print("-- tonumber")
local conversions = {
  {"0x1A"}, {"12  "}, {" 10 "}, {"1e3"}, {"1.5"}, {"2147483648"}, {"-0x10"}, {""}, {nil},
  {"ff", 16}, {"FFFFFFFF", 16}, {"1FFFFFFFF", 16}, {"80000000", 16}, {"-ff", 16}, {"0x", 16},
  {"", 16}, {"12z", 16}, {"z", 36}, {"Z", 36}, {"-10", 2}, {"777", 8}, {" 11 ", 2}, {10, 16}, {"0x10", 16},
  {"10", 10},
}
for _, c in ipairs(conversions) do show(tostring(c[1]), c[2], tonumber(c[1], c[2])) end
try(tonumber, "1", 1)
try(tonumber, "1", 37)
try(tonumber)

print("-- select and unpack")
show(select("#"))
show(select("#", nil, nil))
show(select(-1, "a", "b"))
show(select(2, "a", "b", "c"))
show(select(5, "a"))
try(select, 0, "a")
try(select, -3, "a", "b")
show(unpack({1, 2, 3}, 2))
show(unpack({1, 2, 3}, 1, 0))
show(unpack({1, 2, 3}, -1, 1))
try(function() return unpack({}, 1, 100000) end)
try(function() return unpack({}, -2147483648, 2147483647) end)
show(#{unpack({}, 1, 2000)})

print("-- tostring and print")
print(1, nil, true, false, "s", -7, 10 / 4, 7 / -2, -7 % 2)
print(tostring(-7), tostring(10 / 4), tostring(2147483647 + 1))
print(type(tostring({})), string.match(tostring({}), "^table: [%dA-F]+$") ~= nil and #tostring({}) == 15, string.match(tostring(print), "^function: [%dA-F]+$") ~= nil, #tostring(print) == 18)
print(tostring(setmetatable({}, {__tostring = function() return "custom" end})))
do
  local saved = tostring
  tostring = function() return {} end
  local ok, msg = pcall(print, 1)
  tostring = saved
  print(ok, msg)
end

print("-- error")
try(error, "plain", 0)
try(function() error("with position") end)
try(function() error("level two", 2) end)
try(function() error(42) end)
try(function() error() end)
do
  local ok, e = pcall(error, {code = 7})
  print(ok, type(e), e.code)
end
show(xpcall(function() error("inner", 0) end, function(m) return "handled: " .. m end))
show(xpcall(function() return 1, 2 end, print))
try(xpcall, print)

print("-- metatables")
do
  local t = setmetatable({}, {__metatable = "locked"})
  print(getmetatable(t), getmetatable("abc").__index == string, getmetatable(1))
  try(setmetatable, t, {})
  local mt = {}
  print(setmetatable({}, mt) ~= nil, getmetatable(setmetatable({}, mt)) == mt)
end
print(rawequal("a", "a"), rawequal({}, {}), rawget({10}, 1), rawget(setmetatable({}, {__index = function() return 1 end}), "x"))
do
  local t = setmetatable({}, {__newindex = function() error("no") end})
  print(rawset(t, "k", "v") == t, t.k)
end
try(rawset, {}, nil, 1)

print("-- environments")
do
  local function f() return x end
  local env = {x = "from env"}
  print(setfenv(f, env) == f, f(), getfenv(f) == env, getfenv(0) == _G, getfenv() == _G, getfenv(print) == _G)
  try(setfenv, print, {})
  try(getfenv, -1)
  try(getfenv, 100)
  try(setfenv, 1, 2)
  local threadGlobals = {x = "thread globals"}
  print(coroutine.wrap(function()
    setfenv(0, threadGlobals) -- print would now find no tostring: answer instead
    return getfenv(0) == threadGlobals, loadstring("return x")(), getfenv(1) == _G
  end)())
  print(getfenv(0) == _G)
end

print("-- collectgarbage")
print(type(collectgarbage("count")), type(collectgarbage("step")), collectgarbage(), collectgarbage("collect"))
print(type(gcinfo()), collectgarbage("count") == gcinfo())
print(collectgarbage("setpause", 150), collectgarbage("setpause", 200))

print("-- newproxy")
do
  local p = newproxy(true)
  local q = newproxy(p)
  print(type(p), getmetatable(p) ~= nil, getmetatable(q) == getmetatable(p), getmetatable(newproxy()), getmetatable(newproxy(false)))
  try(newproxy, 1)
  try(newproxy, newproxy())
end

print("-- iteration")
do
  local seen = {}
  for i, v in ipairs({1, 2, nil, 4}) do seen[#seen + 1] = i .. "=" .. v end
  print(table.concat(seen, " "), pairs({}) == next, select("#", ipairs({})), select(3, ipairs({})))
  print(next({}), next({7}), pcall(next, {}, "missing"))
end

print("-- loaders")
do
  local pieces = {"return ", "1 ", "+ ", "41", ""}
  local i = 0
  local f = load(function() i = i + 1; return pieces[i] end)
  print(f())
  show(load(function() return {} end))
  print(loadstring("return ...", "=chunk")(5, 6))
  show(loadstring("x = ", "=broken"))
  show(pcall(loadstring("error('e')", "=named")))
  show(pcall(loadstring("error('e')")))
  show(loadfile("data/three.lua")())
  show(dofile("data/three.lua"))
  show(loadfile("data/hashline.lua"))
  show(loadfile("data/hashok.lua")("x", "y"))
  show(loadfile("data/nosuch.lua"))
  try(dofile, "data/nosuch.lua")
end

print("-- assert")
show(pcall(assert, 1, 2, 3))
try(assert, false)
try(assert, nil, "custom message")
try(assert)
print(_VERSION, _G._G == _G)
