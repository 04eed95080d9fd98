-- table.insert and table.remove at the end and at the front.
local total = 0
for round = 1, 20 do
  local t = {}
  for i = 1, 20000 do table.insert(t, i) end
  for i = 1, 100 do table.insert(t, 1, i) end
  for i = 1, 100 do total = total + table.remove(t, 1) end
  while #t > 0 do total = (total + table.remove(t)) % 1000003 end
end
print(total)
