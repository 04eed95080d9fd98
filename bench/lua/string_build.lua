-- String building: pieces collected in a table and joined with table.concat.
local total = 0
for round = 1, 200 do
  local parts = {}
  for i = 1, 1000 do parts[#parts + 1] = "item" .. i .. ";" end
  total = total + #table.concat(parts)
end
print(total)
