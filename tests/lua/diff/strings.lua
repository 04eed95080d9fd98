-- String functions and dump round trips, alike in both interpreters.
local s = "Hello, World! 123"
print(#s, s:len(), s:upper(), s:lower(), s:reverse(), s:rep(2, nil), ("ab"):rep(3))
print(s:sub(1, 5), s:sub(-3), s:sub(8, -5), s:sub(0), s:sub(100), s:sub(-100, 3), s:sub(5, 4))
print(s:byte(1), s:byte(-1), s:byte(1, 3), s:byte(100), string.char(72, 101, 108, 108, 111))
print(string.char(s:byte(1, -1)) == s, #string.char(), string.rep("=", 10))
local codes = {}
for i = 1, #s do codes[i] = s:byte(i) % 16 end
print(table.concat(codes, ","))
print(("%d items"):format(3), ("x"):rep(0) == "", tostring(12):len(), ("abc"):upper():lower())
print(string.find(s, "World"), string.find(s, "o", 6), string.find(s, "xyz"), string.find(s, "l+"))
print(string.match(s, "%d+"), string.match(s, "(%a+), (%a+)"), string.match(s, "()!"))
local words = {}
for w in s:gmatch("%a+") do words[#words + 1] = w:upper() end
print(table.concat(words, "_"), (s:gsub("%a", "*")), (s:gsub("%d", {["1"] = "one", ["2"] = "two"})))

local function shape(a, b, ...)
  local t = {a, b, select("#", ...), ...}
  local out = {}
  for i, v in ipairs(t) do out[i] = tostring(v) end
  return table.concat(out, " "), a and b and a * b or "none"
end
local copy = loadstring(string.dump(shape))
print(copy(6, 7, "x", "y"))
print(copy(2))
local source = "local n = ... return function(x) return x * n, 'k' .. n end"
local maker = loadstring(string.dump(loadstring(source)))
local f = maker(9)
print(f(5))
print(pcall(loadstring(string.dump(function() error("dumped error") end))))
print(loadstring(string.dump(function() return ("%05d"):format(42), #{1, 2, 3} end))())
