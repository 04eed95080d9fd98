-- pluto round trips: seeded graphs compared in structure and sharing, then
-- closures run and coroutines resumed beside their originals.

local seed = 20240611
local function rand(n)
  seed = seed * 1103515245 + 12345
  local x = seed / 65536
  if x < 0 then x = -x end
  return x % n + 1
end

local yield = coroutine.yield
local savePerms = {[yield] = "yield", [print] = "print", [error] = "error"}
local loadPerms = {yield = yield, print = print, error = error}

local function roundTrip(v)
  return pluto.unpersist(loadPerms, pluto.persist(savePerms, v))
end

-- Structure and sharing: every object of a meets one object of b, always the same.
local function same(a, b, map, back)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" and type(a) ~= "function" and type(a) ~= "thread" and type(a) ~= "userdata" then
    return a == b
  end
  if a == print or a == yield then return a == b end
  if map[a] ~= nil or back[b] ~= nil then return map[a] == b and back[b] == a end
  map[a] = b
  back[b] = a
  if type(a) ~= "table" then return true end
  if not same(getmetatable(a), getmetatable(b), map, back) then return false end
  local count = 0
  for k, v in pairs(a) do
    count = count + 1
    local bk = k
    if type(k) == "table" then
      bk = map[k]
      if bk == nil then return false end
    end
    if not same(v, rawget(b, bk), map, back) then return false end
  end
  for _ in pairs(b) do count = count - 1 end
  return count == 0
end

local function check(name, ok)
  print(name, ok and "ok" or "FAILED")
end

-- graphs of every key kind, shared subtables, cycles and shared strings
local words = {"alpha", "beta", "gamma", "delta", ""}
local function makeGraph(size)
  local nodes = {}
  for i = 1, size do nodes[i] = {} end
  for i = 1, size do
    local node = nodes[i]
    for _ = 1, rand(6) do
      local kind = rand(4)
      local key
      if kind == 1 then key = rand(20) - 5
      elseif kind == 2 then key = words[rand(#words)] .. rand(3)
      elseif kind == 3 then key = rand(2) == 1
      else key = nodes[rand(size)] end
      local vk = rand(5)
      local value
      if vk == 1 then value = rand(1000) - 500
      elseif vk == 2 then value = words[rand(#words)]
      elseif vk == 3 then value = rand(2) == 1
      else value = nodes[rand(size)] end
      node[key] = value
    end
  end
  return {nodes = nodes}
end

for round = 1, 5 do
  local g = makeGraph(10 * round)
  local c = roundTrip(g)
  local map, back = {}, {}
  for i, node in ipairs(g.nodes) do map[node] = c.nodes[i] back[c.nodes[i]] = node end
  map[g], back[c] = c, g
  local ok = true
  for i, node in ipairs(g.nodes) do
    map[node], back[c.nodes[i]] = nil, nil
    ok = ok and same(node, c.nodes[i], map, back)
  end
  check("graph " .. round, ok and #c.nodes == #g.nodes)
end

-- cycles below the root, and the root inside itself is a copy
do
  local a, b = {}, {}
  a.b, b.a, a.self = b, a, a
  local root = {a = a, b = b}
  root.me = root
  local c = roundTrip(root)
  check("cycles", c.a.b == c.b and c.b.a == c.a and c.a.self == c.a and c.me ~= c and c.me.me == c.me)
end

-- __persist true, a rebuild function, and false
do
  local kept = setmetatable({x = 1}, {__persist = true, tag = "kept"})
  local rebuilt = setmetatable({}, {__persist = function(t)
    local n = t.n
    return function() return {rebuilt = n} end
  end})
  rebuilt.n = 7
  local c = roundTrip({kept, rebuilt, rebuilt})
  check("__persist", c[1].x == 1 and getmetatable(c[1]).tag == "kept" and c[2].rebuilt == 7 and c[3] == c[2])
  local ok, e = pcall(pluto.persist, {}, setmetatable({}, {__persist = false}))
  check("__persist false", not ok and e == "Metatable forbade persistence")
end

-- weak tables keep their mode
do
  local strong = {}
  local weak = setmetatable({}, {__mode = "k"})
  weak[strong] = 1
  weak[{}] = 2
  local c = roundTrip({weak, strong})
  collectgarbage()
  local n = 0
  for k, v in pairs(c[1]) do n = n + 1 end
  check("weak", getmetatable(c[1]).__mode == "k" and n == 1 and c[1][c[2]] == 1)
end

-- closures sharing an upvalue, run beside the originals
do
  local function counter()
    local n = 0
    return function(d) n = n + d return n end, function() return n end
  end
  local inc, get = counter()
  inc(5)
  local c = roundTrip({inc, get})
  local same = true
  for d = 1, 4 do same = same and inc(d) == c[1](d) and get() == c[2]() end
  check("shared upvalue", same and c[2]() == 15)
end

-- coroutines: fresh, suspended in nested calls, with an open upvalue shared outside, dead
do
  local function walk(t)
    for i = 1, #t do
      if type(t[i]) == "table" then walk(t[i]) else yield(t[i]) end
    end
    return "done"
  end
  local tree = {1, {2, {3, 4}}, 5}
  local fresh = coroutine.create(function(t) return walk(t) end)
  local nested = coroutine.create(function() return walk(tree) end)
  coroutine.resume(nested)
  coroutine.resume(nested)
  coroutine.resume(nested)
  local shared
  local open = coroutine.create(function()
    local x = 10
    shared = function() x = x + 1 return x end
    while true do yield(x) end
  end)
  coroutine.resume(open)
  local dead = coroutine.create(function() return 1 end)
  coroutine.resume(dead)
  local failed = coroutine.create(function() error("boom") end)
  coroutine.resume(failed)

  local c = roundTrip({fresh, nested, open, shared, dead, failed, tree})
  local function drain(co, ...)
    local out = {}
    local args = {...}
    while coroutine.status(co) == "suspended" do
      local r = {coroutine.resume(co, unpack(args))}
      out[#out + 1] = tostring(r[1]) .. ":" .. tostring(r[2])
      args = {}
    end
    return table.concat(out, " ")
  end
  local copiedTree = c[7]
  check("fresh coroutine", drain(fresh, tree) == drain(c[1], copiedTree))
  local a, b = drain(nested), drain(c[2])
  check("nested coroutine", a == b and a == "true:4 true:5 true:done")
  c[4]()
  c[4]()
  local ok, x = coroutine.resume(c[3])
  check("open upvalue", ok and x == 12 and shared() == 11)
  check("dead coroutines", coroutine.status(c[5]) == "dead" and coroutine.status(c[6]) == "dead"
    and not coroutine.resume(c[5]))
end

-- a collection in the middle of reading
do
  local parts = {}
  for i = 1, 50 do
    parts[i] = setmetatable({}, {__persist = function()
      return function() collectgarbage() collectgarbage("step") return {i = i} end
    end})
  end
  local g = makeGraph(40)
  local c = roundTrip({parts = parts, g = g})
  local ok = true
  for i = 1, 50 do ok = ok and c.parts[i].i == i end
  check("collect while reading", ok and #c.g.nodes == 40)
end

-- permanents both ways, and the globals as environment
do
  local f = function() return print end
  local c = roundTrip({print, f})
  check("permanents", c[1] == print and c[2]() == print and getfenv(c[2]) == _G)
end

-- coroutines stopped in a tail call, with varargs, and in a method call of many results
do
  local obj = {f = function(self, ...) return yield(...) end}
  local tail = coroutine.create(function(a) local function g(x) return yield(x) end return g(a) * 2 end)
  local varargs = coroutine.create(function(...) yield(select("#", ...)) return ... end)
  local method = coroutine.create(function() local a, b, c = obj:f(1, 2, 3) return a + b + c end)
  coroutine.resume(tail, 4)
  coroutine.resume(varargs, 1, 2, 3)
  coroutine.resume(method)
  local c = roundTrip({tail, varargs, method})
  local _, t1 = coroutine.resume(c[1], 10)
  local v = {select(2, coroutine.resume(c[2]))}
  local _, m = coroutine.resume(c[3], 10, 20, 30)
  check("tail call, varargs, method", t1 == 20 and #v == 3 and v[3] == 3 and m == 60
    and select(2, coroutine.resume(tail, 10)) == 20)
end
