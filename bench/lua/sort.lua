-- table.sort with and without a comparison function.
local seed, total = 42, 0
for round = 1, 30 do
  local t = {}
  for i = 1, 5000 do
    seed = (seed * 1103 + 12345) % 65536
    t[i] = seed
  end
  table.sort(t)
  table.sort(t, function(a, b) return a > b end)
  total = (total + t[1] + t[2500] + t[5000]) % 1000003
end
print(total)
