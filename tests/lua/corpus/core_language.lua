-- Statements, varargs, upvalues, every metamethod and deep recursion.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  print(table.concat(t, " ", 1, t.n))
end

print("-- varargs")
local function two(a, b, ...) return a, b, select("#", ...), ... end
show(two(1))
show(two(1, 2, 3, 4))
local function argname(...) return arg end
arg = "global arg"
show(argname(1, 2))
local function pack(...) return {...} end
show(#pack(1, nil, 3), #pack())
local function tail(n, ...) if n == 0 then return ... end return tail(n - 1, n, ...) end
show(tail(5))

print("-- assignment and scope")
local a, b, c = 1, 2
a, b = b, a
show(a, b, c)
local t = {1, 2, 3, [10] = 10, x = "x", [1 + 1] = "two?"}
show(t[1], t[2], t[10], t.x, #t)
do local a = "inner" show(a) end
show(a)
local i = 1
repeat local j = i; i = i + 1 until j >= 3
show(i)
local out = {}
for k = 1, 10 do
  if k % 2 == 0 then out[#out + 1] = k end
  if k > 7 then break end
end
show(table.concat(out, ","))
local keys = {}
for k, v in pairs({10, 20, 30}) do keys[#keys + 1] = k .. "=" .. v end
show(table.concat(keys, " "))
show([[long
string]], [==[with ]] inside]==], "esc\t\"q\"\65\066", #"\0ab")

print("-- upvalues")
local function counter()
  local n = 0
  return function() n = n + 1 return n end, function() return n end
end
local inc, get = counter()
inc(); inc()
show(get())
local inc2 = counter()
inc2()
show(get(), inc2())

print("-- metamethods")
local mt = {}
mt.__add = function(x, y) return "add" end
mt.__sub = function(x, y) return "sub" end
mt.__mul = function(x, y) return "mul" end
mt.__div = function(x, y) return "div" end
mt.__mod = function(x, y) return "mod" end
mt.__pow = function(x, y) return "pow" end
mt.__unm = function(x) return "unm" end
mt.__concat = function(x, y) return "concat" end
mt.__call = function(self, ...) return "call", select("#", ...) end
mt.__lt = function(x, y) return true end
mt.__le = function(x, y) return false end
mt.__eq = function(x, y) return true end
mt.__index = function(t, k) return "index " .. tostring(k) end
mt.__newindex = function(t, k, v) rawset(t, k, v * 2) end
local o, p = setmetatable({}, mt), setmetatable({}, mt)
show(o + 1, 1 - o, o * o, o / 2, o % 2, o ^ 2, -o, o .. "s", "s" .. o, o(1, 2))
show(o < p, o <= p, o > p, o == p, o ~= p, o.missing)
o.v = 21
show(rawget(o, "v"))
local q = setmetatable({}, {__eq = function() return true end})
show(o == q, o == o)
local lonly = {__lt = function(x, y) return rawget(x, "n") < rawget(y, "n") end}
local s1, s2 = setmetatable({n = 1}, lonly), setmetatable({n = 2}, lonly)
show(s1 <= s2, s2 <= s1, s1 < s2)
local chain = setmetatable({}, {__index = setmetatable({mid = "mid"}, {__index = {deep = "deep"}})})
show(chain.mid, chain.deep, chain.none)
local proxy = newproxy(true)
getmetatable(proxy).__len = function() return 42 end
getmetatable(proxy).__index = function(_, k) return k .. "!" end
show(#proxy, proxy.key)
local store = {}
local guarded = setmetatable({}, {__newindex = store})
guarded.x = 5
show(rawget(guarded, "x"), store.x)
show(pcall(function() return #5 end))
show(pcall(function() return o < 1 end))

print("-- recursion")
local function depth(n) if n == 0 then return 0 end return 1 + depth(n - 1) end
show(depth(10000))
local function loop(n) if n == 0 then return "tail calls do not grow the stack" end return loop(n - 1) end
show(loop(1000000))
local nested = {}
local node = nested
for k = 1, 1000 do node.next = {}; node = node.next end
local len = 0
node = nested
while node.next do len = len + 1; node = node.next end
show(len)
