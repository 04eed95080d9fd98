-- Every statement and expression form, each printing what it computed.
local function show(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  print(table.concat(parts, " "))
end

-- numerals and strings
show(0x10, 0X1f, 010, 0xFFFFFFFF, 2147483648, -2147483648)
show("tab\tnew\\n", 'q"q', "a\65\066\0677", "\x", #"\0\0", "line\
break")
show([[long]], [==[with ]] and [[ inside]==], [[
skips the first line break]], #[[
]])
show(#"a\r\nb", #[[a
b]])
-- comments
show(1 --[[ inline ]] + 2) -- to the end of the line
--[==[ a long
comment ]==] show("after long comment")

-- operators and priorities
show(2 + 3 * 4, (2 + 3) * 4, 2 ^ 3 ^ 2, -2 ^ 2, 7 / 2, -7 / 2, 7 % -2, -7 % 2)
show(1 .. 2 .. 3, "a" .. "b" == "ab", not nil == true, not 0, #"abc" + 1)
show(1 < 2, 2 <= 2, 3 > 4, 4 >= 5, 1 == 1, 1 ~= 1, "a" < "b")
show(nil and 1, false or "x", 1 and 2, nil or false, 1 or error("never"), false and error("never"))
show(1 and nil or 3, (1 < 2) and "yes" or "no", not (1 == 2 or 3 > 4))
local n = 5
show(-n, - -n, -(-2147483647 - 1), 2147483647 + 1, n * 65536 * 65536)

-- tables
local t = {1, 2, 3; x = "x", ["y z"] = 5, [10] = 10, 4,}
show(#t, t[4], t.x, t["y z"], t[10])
local function three() return 1, 2, 3 end
show(#{three()}, #{three(), three()}, #{(three())}, #{three(), nil})
local nested = {a = {b = {c = "deep"}}}
show(nested.a.b.c, nested["a"]["b"].c)
local big = {}
for i = 1, 120 do big[i] = i end
local listed = {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,
  31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60}
show(#big, #listed, listed[50], listed[51], listed[60])

-- assignments
local a, b, c = 1, 2
show(a, b, c)
a, b = b, a
show(a, b)
local i = 1
local arr = {}
i, arr[i] = i + 1, 20
show(i, arr[1], arr[2])
local x, y, z = three()
show(x, y, z)
x, y = three(), 10
show(x, y)
g1, g2 = "global", "pair"
show(g1, g2)

-- control structures
local out = {}
for k = 1, 3 do out[#out + 1] = k end
for k = 10, 1, -4 do out[#out + 1] = k end
for k = 3, 1 do out[#out + 1] = "never" end
for k = 2147483646, 2147483647 do out[#out + 1] = k end
show(table.concat(out, ","))
local keys = {}
for k, v in ipairs({"a", "b", "c"}) do keys[#keys + 1] = k .. v end
show(table.concat(keys, ","))
local w = 0
while w < 10 do w = w + 3 if w == 6 then break end end
show(w)
local r = 0
repeat local inner = r r = r + 1 until inner >= 2
show(r)
for k = 1, 3 do if k == 2 then break end show("for", k) end
if n > 10 then show("big") elseif n > 3 then show("middle") else show("small") end
if n == 5 then show("five") end
do local scoped = "inside" show(scoped) end
show(scoped)

-- functions
local function fact(m) if m <= 1 then return 1 end return m * fact(m - 1) end
show(fact(10))
local function va(...) return select('#', ...), ... end
show(va(), va(nil, nil), va(1, 2, 3))
arg = "the global" -- a function with "..." has no implicit arg table
local function fixed(p, q, ...) return p, q, arg end
show(fixed(1))
local obj = {v = 7}
function obj.get(self) return self.v end
function obj:twice() return self:get() * 2 end
show(obj:get(), obj.twice(obj), obj:twice())
local lib = {sub = {}}
function lib.sub.f(q) return type(q) == "table" and "tbl" or q .. "!" end
show(lib.sub.f"str", lib.sub.f[[long]], type(lib.sub.f{}))
local function tail(m) if m == 0 then return "done" end return tail(m - 1) end
show(tail(10000))
show((three()))
show(three(), "end")
local anon = function(...) local packed = {...} return #packed end
show(anon(1, nil, 3))

-- closures and upvalues
local function counter()
  local count = 0
  return function() count = count + 1 return count end
end
local c1, c2 = counter(), counter()
c1() c1()
show(c1(), c2())
local fns = {}
for k = 1, 3 do fns[k] = function() return k end end
show(fns[1](), fns[2](), fns[3]())
local shared = {}
do
  local s = 0
  shared.inc = function() s = s + 1 end
  shared.get = function() return s end
end
shared.inc() shared.inc()
show(shared.get())
local loopfns = {}
local m = 0
repeat
  local captured = m
  loopfns[#loopfns + 1] = function() return captured end
  m = m + 1
until m == 3
show(loopfns[1](), loopfns[3]())
local wf = {}
local q = 1
while q <= 2 do local here = q * 10 wf[q] = function() return here end q = q + 1 end
show(wf[1](), wf[2]())

-- semicolons and empty statements
local s1 = 1; local s2 = 2;
show(s1 + s2);
