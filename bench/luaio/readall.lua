-- Reads lines.txt whole with f:read("*a"), ten times.
local total = 0
for _ = 1, 10 do
  local f = io.open("lines.txt")
  total = total + #f:read("*a")
  f:close()
end
print(total)
