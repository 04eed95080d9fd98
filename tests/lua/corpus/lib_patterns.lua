-- Pattern matching: find, match and gmatch over a table of cases, then the pattern errors.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  return table.concat(t, " ", 1, t.n)
end

local cases = {
  -- anchors
  {"hello world", "^hello"}, {"hello world", "^world"}, {"hello world", "world$"}, {"hello world", "o$"},
  {"a$b", "$b"}, {"a^b", "a^b"}, {"aaa", "^a-$"}, {"", "^$"},
  -- classes and sets
  {"abc123def", "%d+"}, {"abc123def", "%a+", 4}, {"  x", "%S"}, {"tab\there", "%s"}, {"x_y-z", "[%w_]+"},
  {"hello", "[^aeiou]+"}, {"2024-01-31", "%d%d%d%d%-%d%d%-%d%d"}, {"f(x)", "%(x%)"}, {"a.b", "a.b"},
  {"[tag]", "[]]"}, {"a-b", "[a-]+"}, {"]x", "[]x]+"}, {"\0ab", "%z"}, {"caf\233", "[\200-\255]"},
  {"UPPER lower", "%u+"}, {"UPPER lower", "%l+"}, {"a,b;c", "%p"}, {"0xFF", "%x+", 3}, {"\1\2x", "%c+"},
  -- quantifiers
  {"aaab", "a*"}, {"aaab", "a-b"}, {"aaab", "a+b"}, {"b", "a?b"}, {"ab", "a?b"}, {"<<x>>", "<.->"},
  {"<<x>>", "<.*>"}, {"xyz", "y*"}, {"abc", ".-"}, {"abc", ".-$"},
  -- captures
  {"key = value", "(%w+)%s*=%s*(%w+)"}, {"hello", "()ll()"}, {"hello", "(h)(e)(l)(l)(o)"}, {"abab", "(ab)%1"},
  {"abcab", "(a)(b)c%1%2"}, {"x", "()"}, {"hello", "(l+)"}, {"date: 7/12", "(%d+)/(%d+)"},
  {"nested", "((n)(e))"},
  -- balanced and frontier
  {"f(a(b)c) d", "%b()"}, {"x [a [b] c] y", "%b[]"}, {"no close (", "%b()"}, {"THE (quick) fox", "%f[%a]%a+"},
  {"THE (quick) fox", "%f[%l]%a+"}, {"hello world", "%f[%w]%w+$"}, {"aXb", "%f[%u]"}, {"end", "%f[%z]"},
  -- init
  {"abc", "b", 10}, {"abc", "", 10}, {"abc", "", 4}, {"abc", "c", -1}, {"abc", "a", -100}, {"aaa", "a", 0},
}
for _, c in ipairs(cases) do
  print(string.format("%-28q", c[2]), show(string.find(c[1], c[2], c[3])), "|", show(string.match(c[1], c[2], c[3])))
end

print("-- plain find")
print(show(string.find("a.b", ".", 1, true)), show(string.find("a.b", ".")), show(string.find("a+b", "+", 1, 1)))
print(show(string.find("abc", "b", 1, false)), show(string.find("x%y", "%", 1, true)), show(string.find("abc", "")))

print("-- gmatch")
for _, c in ipairs({{"one two  three", "%a+"}, {"k1=v1, k2=v2", "(%w+)=(%w+)"}, {"abc", ""}, {"^a^b", "^%a"},
                    {"a1b22c333", "%d+"}, {"xyz", "()"}, {"", "x*"}}) do
  local parts = {}
  for a, b in string.gmatch(c[1], c[2]) do parts[#parts + 1] = b and (a .. ":" .. b) or tostring(a) end
  print(c[2], #parts, table.concat(parts, ","))
end

print("-- errors")
local bad = {"%", "[a", "[%", "(()", "%1", "(%1)", "a)", "%b", "%ba", "%f", "%fx", "%g(", "(a)%2"}
for _, p in ipairs(bad) do print(p, pcall(string.find, "a", p)) end
print(pcall(string.match, "x", string.rep("(x?)", 33)))
print(#{string.match(string.rep("x", 32), string.rep("(x)", 32))})
print(pcall(string.match, "a", "a)"))
print(pcall(string.gfind, "abc", "b"))
print(pcall(string.find, string.rep("a", 3000), string.rep("a?", 3000)))
