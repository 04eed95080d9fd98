-- gsub with string, table and function replacements, counts, anchors and errors.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  return table.concat(t, " ", 1, t.n)
end

local vars = {name = "world", n = 3, flag = false}
local calls = 0
local cases = {
  {"hello world", "o", "0"}, {"hello world", "o", "0", 1}, {"hello world", "o", "0", 0}, {"hello world", "o", "0", -1},
  {"abc", "", "-"}, {"abc", "%w", "%0%0"}, {"hello world", "(%w+)", "<%1>"}, {"key=val", "(%w+)=(%w+)", "%2=%1"},
  {"50%", "%%", "%%%%"}, {"a.b", "%.", "%%"}, {"abc", "b", "%x"}, {"abc", "^a", "A"}, {"aaa", "^a", "A"},
  {"abc", "$", "!"}, {"x", "x*", "-"}, {"abc", "b*", "-"}, {"one two", "(%w+) (%w+)", "%2 %1 %0"},
  {"hello", "l", 7}, {"$name and $n and $flag and $missing", "%$(%w+)", vars},
  {"f(1) g(2)", "(%w)(%b())", function(f, args) calls = calls + 1; return f:upper() .. args end},
  {"keep", "%w+", function() return nil end}, {"keep", "%w+", function() return false end},
  {"a1b2", "%d", function(d) return d * 2 end}, {"abc", "()", function(p) return p end},
  {"abc", ".", {a = 1, c = "C"}},
}
for _, c in ipairs(cases) do
  print(string.format("%q %q", c[1], c[2]), show(string.gsub(c[1], c[2], c[3], c[4])))
end
print("calls", calls)

print("-- errors")
print(pcall(string.gsub, "abc", "x", true))
print(pcall(string.gsub, "abc", "b", true))
print(pcall(string.gsub, "abc", "b", "%2"))
print(pcall(string.gsub, "abc", "(b)", "%2"))
print(pcall(string.gsub, "abc", "b", {b = {}}))
print(pcall(string.gsub, "abc", ".", {a = 1, b = true}))
print(pcall(string.gsub, "abc", "b", function() return {} end))
print(pcall(string.gsub, "abc", "(", "x"))
print(pcall(string.gsub, "abc", "b", function() error("in replacement") end))

print("-- long results")
local big = string.rep("ab", 40000)
local replaced, n = string.gsub(big, "a", "xyz")
print(#replaced, n, replaced:sub(1, 7), replaced:sub(-7))
local counted = select(2, string.gsub(string.rep("word ", 10000), "%w+", "%0"))
print(counted)
