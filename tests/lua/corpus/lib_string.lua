-- String functions other than patterns and format: ranges, characters, case, repetition, dump.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  return table.concat(t, " ", 1, t.n)
end

print("-- byte")
for _, c in ipairs({{1}, {1, -10}, {-1}, {2, 10}, {0}, {-3, -1}, {4}, {1, 3}, {3, 1}, {-100, 1}}) do
  print(c[1], c[2], show(string.byte("abc", c[1], c[2])))
end
print(show(string.byte("")), show(string.byte("\0\255")), show(string.byte("\0\255", 1, 2)), show(("A"):byte()))
print(pcall(string.byte, string.rep("x", 3000), 1, -1))

print("-- sub")
for _, c in ipairs({{2, -2}, {-100, 2}, {4, 2}, {2}, {-3}, {0}, {1, 0}, {6, 10}, {5, 100}, {-2147483647 - 1, 2147483647}}) do
  print(c[1], c[2], "[" .. string.sub("hello", c[1], c[2]) .. "]")
end

print("-- char, len, reverse, rep, case")
print(string.char(72, 105), string.char() == "", #string.char(0, 0), pcall(string.char, 256))
print(pcall(string.char, -1))
print(string.len("a\0b"), #"", string.reverse("abc"), string.reverse(""), string.reverse("a\0b") == "b\0a")
print(string.rep("ab", 3), "[" .. string.rep("ab", 0) .. "]", "[" .. string.rep("ab", -1) .. "]", #string.rep("", 1000000))
print(#string.rep("abc", 20000), string.upper("MiXeD 123 \233"), string.lower("MiXeD 123"))
print(("x"):rep(3), ("%d"):format(5), #tostring(12), string.len(12345), string.upper(12))

print("-- numbers as strings")
print(string.sub(12345, 2, 3), string.byte(9), string.find(1234, 23), string.rep(7, 3))

print("-- long buffers")
local parts = {}
for i = 1, 5000 do parts[i] = string.format("%05d", i) end
local joined = table.concat(parts)
print(#joined, joined:sub(1, 10), joined:sub(-10), string.reverse(joined):sub(1, 5))
local upper = string.upper(string.rep("a", 70000))
print(#upper, upper:sub(-3))

print("-- dump")
local function adder(a, b) local sum = a + b; return sum end
local dumped = string.dump(adder)
print(type(dumped), dumped:sub(1, 4) == "\27Lua", dumped:byte(5), dumped:byte(11), dumped:byte(12))
local reloaded = loadstring(dumped)
print(reloaded(20, 22), select("#", reloaded(1, 2)))
print(pcall(string.dump, print))
print(pcall(string.dump, 1))
local counter = 0
local function withUpvalue() counter = counter + 1; return counter end
local copy = loadstring(string.dump(withUpvalue))
print(pcall(copy))
