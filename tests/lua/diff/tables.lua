-- Table library programs: queues, stacks, sorting records, joining, maxn.
local queue = {}
for i = 1, 10 do table.insert(queue, i * i) end
table.insert(queue, 1, 0)
table.insert(queue, 5, -1)
print(table.concat(queue, " "), #queue)
print(table.remove(queue, 1), table.remove(queue), table.remove(queue, 4), #queue, table.concat(queue, ","))
local stack = {}
for _, v in ipairs({"a", "b", "c"}) do stack[#stack + 1] = v end
local popped = {}
while #stack > 0 do popped[#popped + 1] = table.remove(stack) end
print(table.concat(popped), table.remove(stack), #stack)

local people = {
  {name = "Ann", age = 31}, {name = "Bob", age = 25}, {name = "Cid", age = 31}, {name = "Dee", age = 19},
  {name = "Eve", age = 25}, {name = "Fay", age = 40},
}
table.sort(people, function(a, b)
  if a.age ~= b.age then return a.age < b.age end
  return a.name < b.name
end)
local names = {}
for i, p in ipairs(people) do names[i] = p.name .. p.age end
print(table.concat(names, " "))
table.sort(people, function(a, b) return a.name > b.name end)
names = {}
for i, p in ipairs(people) do names[i] = p.name end
print(table.concat(names, " "))

local numbers = {}
local seed = 12345
for i = 1, 200 do
  seed = (seed * 1103 + 12345) % 65536
  numbers[i] = seed
end
table.sort(numbers)
print(numbers[1], numbers[100], numbers[200])
table.sort(numbers, function(a, b) return a > b end)
print(numbers[1], numbers[100], numbers[200])
local words = {"delta", "Alpha", "charlie", "Bravo", "echo"}
table.sort(words)
print(table.concat(words, ","))
table.sort(words, function(a, b) return string.lower(a) < string.lower(b) end)
print(table.concat(words, ","))

print(table.maxn({1, 2, 3, [7] = 7}), table.maxn({}), table.getn({1, 2}), table.concat({}, ","), table.concat({1}, ","))
print(table.concat({"a", "b", "c", "d"}, "", 2, 3), table.concat({1, 2, 3}, ", ", 2))
local visited = {}
table.foreachi({"x", "y", "z"}, function(i, v) visited[#visited + 1] = i .. v end)
print(table.concat(visited, " "))
print(pcall(table.sort, {3, 1, "x"}))
print(select("#", table.remove({})), unpack({1, 2, 3}))
local matrix = {}
for r = 1, 3 do
  matrix[r] = {}
  for c = 1, 3 do matrix[r][c] = r * 10 + c end
end
for r = 1, 3 do print(table.concat(matrix[r], " ")) end
