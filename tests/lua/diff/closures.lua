-- Closures, varargs and metatables: counters, memoisation, classes, operators.
local function counter()
  local n = 0
  return function(step) n = n + (step or 1); return n end
end
local c1, c2 = counter(), counter()
print(c1(), c1(), c1(5), c2(), c1())

local adders = {}
for i = 1, 3 do adders[i] = function(x) return x + i end end
print(adders[1](10), adders[2](10), adders[3](10))

local function memo(f)
  local cache, calls = {}, 0
  return function(n)
    if cache[n] == nil then calls = calls + 1; cache[n] = f(n) end
    return cache[n]
  end, function() return calls end
end
local fib
local calls
fib, calls = memo(function(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end)
print(fib(40), calls())

local function pack(...) return {n = select("#", ...), ...} end
local p = pack(1, nil, 3, nil)
print(p.n, p[1], p[2], p[3], p[4], select("#"), select(2, "a", "b", "c"), select(-2, "a", "b", "c"))
local function sum(...)
  local s = 0
  for i = 1, select("#", ...) do s = s + (select(i, ...)) end
  return s
end
print(sum(), sum(1), sum(1, 2, 3, 4, 5), sum(unpack({10, 20, 30})))

local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point.__add(a, b) return Point.new(a.x + b.x, a.y + b.y) end
function Point.__eq(a, b) return a.x == b.x and a.y == b.y end
function Point.__lt(a, b) return a.x < b.x or (a.x == b.x and a.y < b.y) end
function Point.__le(a, b) return not (b < a) end
function Point.__tostring(p) return "(" .. p.x .. "," .. p.y .. ")" end
function Point.__concat(a, b) return tostring(a) .. tostring(b) end
function Point.__unm(a) return Point.new(-a.x, -a.y) end
function Point:length2() return self.x * self.x + self.y * self.y end
local a, b = Point.new(1, 2), Point.new(3, 4)
print(tostring(a + b), a == Point.new(1, 2), a ~= b, a < b, b <= a, a .. b, tostring(-a), (a + b):length2())

local Animal = {}
Animal.__index = Animal
function Animal.new(name) return setmetatable({name = name}, Animal) end
function Animal:speak() return self.name .. " makes a sound" end
local Dog = setmetatable({}, {__index = Animal})
Dog.__index = Dog
function Dog.new(name) return setmetatable(Animal.new(name), Dog) end
function Dog:speak() return self.name .. " barks; " .. Animal.speak(self) end
print(Dog.new("Rex"):speak(), Animal.new("Cat"):speak())

local defaults = setmetatable({}, {__index = function(t, k) return k .. "?" end})
print(defaults.missing, rawget(defaults, "missing"))
local log = {}
local watched = setmetatable({}, {__newindex = function(t, k, v) log[#log + 1] = k; rawset(t, k, v * 2) end})
watched.a = 1
watched.a = 5
watched.b = 2
print(watched.a, watched.b, table.concat(log, ","))
local callable = setmetatable({}, {__call = function(self, x, y) return x * y end})
print(callable(6, 7), pcall(setmetatable({}, {}), 1))
local proxy = setmetatable({}, {__index = string})
print(proxy.upper("abc"), ("xyz"):upper(), #"four")
local weak = setmetatable({}, {__mode = "k"})
weak[{}] = 1
collectgarbage()
print(next(weak))
