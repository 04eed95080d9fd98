-- string.format: directives as a table of cases, then the format errors.
local cases = {
  {"%d", 42}, {"%d", -42}, {"%5d|", 42}, {"%-5d|", 42}, {"%05d", -42}, {"%+d", 7}, {"% d", 7}, {"%i", 2147483647},
  {"%d", -2147483647 - 1}, {"%d", "12"}, {"%x", 255}, {"%X", 255}, {"%x", -1}, {"%#x", 255}, {"%08X", 48879},
  {"%o", 8}, {"%o", -1}, {"%u", -1}, {"%u", -2}, {"%c", 65}, {"[%c]", 0}, {"%5c|", 66},
  {"%5.1f", 7}, {"%.2f", 3}, {"%f", -1}, {"%e", 12345}, {"%.3E", 1}, {"%g", 100000}, {"%g", 1000000}, {"%G", 10},
  {"%s", "text"}, {"%10s|", "right"}, {"%-10s|", "left"}, {"%.3s", "truncated"}, {"%s", 123}, {"[%5s]", "a\0b"},
  {"%q", 'a "quoted"\n\\ line\r\0end'}, {"%q", 17}, {"100%%", nil}, {"%%d", nil}, {"%5.2s|", "abc"},
  {"%99d|", 1}, {"%.99d", 1}, {"%-+ #05d", 1},
}
for _, c in ipairs(cases) do
  print(string.format("%-10q", c[1]), (string.format(c[1], c[2])))
end
local long = string.rep("x", 150)
print(#string.format("%s", long), #string.format("%5s", long), #string.format("%.99s", long), #string.format("%-99s", "y"))
print(#string.format("%s", string.rep("z", 99)), string.format("%s", "a\0b") == "a\0b", #string.format("%s", "a" .. string.rep("\0", 100)))
print(string.format("%s %s %d", "multi", 2, 3), string.format("no directives"), string.format(""))

print("-- errors")
local bad = {{"%d", "1.5"}, {"%d", {}}, {"%d"}, {"%s"}, {"%y", 1}, {"%ld", 1}, {"%123d", 1}, {"%.123f", 1},
             {"%------d", 1}, {"%p", 1}, {"%n", 1}, {"%q", {}}}
for _, c in ipairs(bad) do
  print(c[1], pcall(string.format, c[1], c[2]))
end
print(pcall(function() return string.format("%d %d", 1) end))
