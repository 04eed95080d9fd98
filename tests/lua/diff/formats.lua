-- string.format over integers and strings, in both interpreters alike.
local rows = {
  {"%d", 0}, {"%d", 123456}, {"%d", -98765}, {"%6d|", 42}, {"%-6d|", 42}, {"%06d", 42}, {"%+d", 5}, {"% d", 5},
  {"%x", 48879}, {"%X", 255}, {"%#x", 4096}, {"%08x", 65535}, {"%o", 511}, {"%#o", 8},
  {"%u", 2147483647}, {"%c%c%c", 76}, {"%5.1f", 12}, {"%.3f", 7}, {"%e", 1000}, {"%g", 123456}, {"%10.4s|", "abcdefgh"},
  {"%-8s|", "ab"}, {"%s", "plain"}, {"%q", "tab\tquote\"nl\n"}, {"%%%d%%", 50}, {"%i", 77}, {"%3d|%-3d|", 7},
}
for _, r in ipairs(rows) do
  local ok, s = pcall(string.format, r[1], r[2], r[2], r[2])
  print(r[1], ok, s)
end
local items = {{"apple", 3, 120}, {"banana", 12, 45}, {"cherry", 150, 8}}
print(string.format("%-10s %5s %8s", "item", "qty", "price"))
for _, it in ipairs(items) do print(string.format("%-10s %5d %8d", it[1], it[2], it[3])) end
local total = 0
for _, it in ipairs(items) do total = total + it[2] * it[3] end
print(string.format("total %d (0x%X, %o octal)", total, total, total))
print(string.format("%s|%s|%s", 1, "two", 3), string.format("%5s%-5s|", "r", "l"), #string.format("%099d", 1))
