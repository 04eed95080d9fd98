-- table.concat of numbers and strings with separators.
local t = {}
for i = 1, 1000 do t[i] = (i % 2 == 0) and i or ("s" .. i) end
local total = 0
for round = 1, 1000 do total = (total + #table.concat(t, ",", 1 + round % 10)) % 1000003 end
print(total)
