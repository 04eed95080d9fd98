-- string.format with integer and string directives.
local total = 0
for i = 1, 200000 do
  local s = string.format("%5d|%-8s|%x|%05d", i, "n" .. (i % 100), i, i % 1000)
  total = (total + #s + string.byte(s, 1)) % 1000003
end
print(total)
