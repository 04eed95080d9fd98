-- Integer numbers: arithmetic, coercion, text, comparison and numeric loops.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  print(table.concat(t, " ", 1, t.n))
end

print("-- arithmetic")
local max, min = 2147483647, -2147483647 - 1
local cases = {
  {"max + 1", max + 1}, {"min - 1", min - 1}, {"65536 * 65536", 65536 * 65536},
  {"7 / 2", 7 / 2}, {"-7 / 2", -7 / 2}, {"7 / -2", 7 / -2}, {"7 % -2", 7 % -2}, {"-7 % 2", -7 % 2},
  {"min / -1", min / -1}, {"min % -1", min % -1}, {"-min", -min},
  {"2 ^ 10", 2 ^ 10}, {"2 ^ -1", 2 ^ -1}, {"2 ^ 31", 2 ^ 31}, {"2 ^ 30", 2 ^ 30},
  {"0 ^ 0", 0 ^ 0}, {"0 ^ -1", 0 ^ -1}, {"(-2) ^ 3", (-2) ^ 3},
}
for _, c in ipairs(cases) do show(c[1], c[2]) end

print("-- coercion")
show("6" / "2", "2147483648" + 0, "-0x1" + 0, "0x100000000" + 0, " 12 " + 1, "0x10" * 1)
show(pcall(function() return "1.5" + 1 end))
show(10 .. "", -5 .. "", 1 .. 2 .. 3, type(10 .. ""))
show(5 == "5", tostring(10) == "10", #tostring(min))

print("-- division by zero")
show(pcall(function() return 1 / 0 end))
show(pcall(function() return 1 % 0 end))
show(pcall(function() return 1 / "0" end))
local d = setmetatable({}, {__div = function(a, b) return "div" end, __mod = function() return "mod" end})
show(d / 0, d % 0, 0 / d)

print("-- comparison")
show(1 < 2, -1 < 1, min < max, "a" < "b", "" < "a", "a\0b" < "a\0c", "ab" < "abc", "10" < "9")
show(pcall(function() return 1 < "2" end))
show(pcall(function() return {} < {} end))
show(pcall(function() return "a" <= 1 end))

print("-- numeric for")
local function loop(a, b, c)
  local seen, n = {}, 0
  for i = a, b, c do
    n = n + 1
    if n > 5 then seen[#seen + 1] = "..."; break end
    seen[#seen + 1] = i
  end
  return table.concat(seen, ",")
end
show(loop(1, 3, 1), loop(3, 1, -1), loop(1, 3, 0), loop(3, 1, 0), loop("1", "3", "1"))
show(loop(max - 2, max, 1), loop(min + 2, min, -1), loop(max - 1, max, 5), loop(1, 0, 1))
show(pcall(loop, "x", 1, 1))
show(pcall(loop, 1, "x", 1))
show(pcall(loop, 1, 1, {}))
local count = 0
for i = max - 7, max do count = count + 1 end
show("to the end of the range", count)

print("-- numerals")
show(0x7fffffff, 0xffffffff, 2147483648, 0x10)
for _, text in ipairs({"return 1.5", "return 1e3", "return .5", "return 3x"}) do
  show(loadstring(text))
end
