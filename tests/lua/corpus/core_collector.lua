-- The collector: weak tables, finalisers and their order, closures of loops.
local function count(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end
local function finalised(name, log)
  local p = newproxy(true)
  getmetatable(p).__gc = function() log[#log + 1] = name end
  return p
end

print("-- weak tables")
local wk = setmetatable({}, {__mode = "k"})
local wv = setmetatable({}, {__mode = "v"})
local wkv = setmetatable({}, {__mode = "kv"})
local keep = {}
wk[keep] = 1; wk[{}] = 2; wk["text"] = 3; wk[10] = 4
wv[1] = keep; wv[2] = {}; wv[3] = "text"; wv[4] = function() end
wkv[keep] = keep; wkv[{}] = 1; wkv[2] = {}; wkv.s = "s"
collectgarbage()
print(count(wk), wk[keep], wk.text, wk[10])
print(count(wv), wv[1] == keep, wv[2], wv[3])
print(count(wkv), wkv[keep] == keep, wkv.s)

print("-- finalisers")
local log = {}
do
  local a, b, c = finalised("a", log), finalised("b", log), finalised("c", log)
end
collectgarbage()
print(table.concat(log, " "))
log = {}
local weakref = setmetatable({}, {__mode = "v"})
local seen
do
  local p = newproxy(true)
  getmetatable(p).__gc = function() seen = weakref[1] == nil and "gone" or "present" end
  weakref[1] = p
end
collectgarbage()
print("weak value of a finalised userdata", seen)
local resurrected = {}
do
  local p = newproxy(true)
  getmetatable(p).__gc = function(u) resurrected[1] = u end
end
collectgarbage()
print("finaliser got its userdata", type(resurrected[1]))
resurrected = nil
collectgarbage()
local failing = newproxy(true)
getmetatable(failing).__gc = function() error("finaliser fails") end
failing = nil
print("error in finaliser", pcall(collectgarbage))
collectgarbage()

print("-- closures")
local fs = {}
for i = 1, 3 do fs[i] = function() return i end end
print(fs[1](), fs[2](), fs[3]())
local shared = {}
do
  local n = 0
  shared.inc = function() n = n + 1 return n end
  shared.get = function() return n end
end
shared.inc(); shared.inc()
print(shared.get())
local gens = {}
local k = 1
while k <= 3 do local j = k; gens[k] = function() j = j * 10 return j end; k = k + 1 end
print(gens[1](), gens[1](), gens[3]())

print("-- collection reclaims")
local before = collectgarbage("count")
do local big = {} for i = 1, 20000 do big[i] = {i} end end
collectgarbage()
print("reclaimed", collectgarbage("count") < before + 64)
local strings = {}
for i = 1, 5000 do strings[i] = "str" .. i end
strings = nil
collectgarbage()
print("strings reclaimed", collectgarbage("count") < before + 64)

print("-- finalisers at close")
leftover = finalised("reachable at close", {})
getmetatable(leftover).__gc = function() print("closing runs the finaliser of a reachable userdata") end
local second = finalised("failing at close", {})
getmetatable(second).__gc = function() error("a failing finaliser at close") end
keepalive = second
