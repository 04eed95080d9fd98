-- Table fill and read by integer key.
local t = {}
local total = 0
for round = 1, 20 do
  for i = 1, 100000 do t[i] = i + round end
  for i = 1, 100000 do total = (total + t[i]) % 1000003 end
end
print(total)
