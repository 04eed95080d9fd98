-- Nested numeric loops with integer arithmetic.
local sum = 0
for i = 1, 3000 do
  for j = 1, 1000 do
    sum = (sum + i * j + (i - j)) % 1000003
  end
end
print(sum)
