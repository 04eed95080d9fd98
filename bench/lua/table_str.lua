-- Table fill and read by string key.
local keys = {}
for i = 1, 1000 do keys[i] = "key" .. i end
local t, total = {}, 0
for round = 1, 3000 do
  for i = 1, 1000 do t[keys[i]] = i + round end
  for i = 1, 1000 do total = (total + t[keys[i]]) % 1000003 end
end
print(total)
