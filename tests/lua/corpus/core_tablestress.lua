-- Random inserts, updates and removals on tables, checked against a plain
-- association list after every step, and traversals that clear entries.
local seed = 12345
local function random(n)
  seed = (seed * 1103515245 + 12345) % 2147483648
  if seed < 0 then seed = -seed end
  return seed % n
end

local keyspace = {}
for i = 1, 60 do keyspace[#keyspace + 1] = i end
for i = 1, 30 do keyspace[#keyspace + 1] = -i * 7 end
for i = 1, 60 do keyspace[#keyspace + 1] = "k" .. i end
keyspace[#keyspace + 1] = true
keyspace[#keyspace + 1] = false
for i = 1, 10 do keyspace[#keyspace + 1] = {} end
keyspace[#keyspace + 1] = 1000000
keyspace[#keyspace + 1] = 2147483647

local function check(t, shadow, step)
  local n = 0
  for k, v in pairs(t) do
    n = n + 1
    if shadow[k] ~= v then error("step " .. step .. ": wrong value for " .. tostring(k)) end
  end
  local m = 0
  for _, k in ipairs(keyspace) do
    if shadow[k] ~= nil then m = m + 1 end
    if rawget(t, k) ~= shadow[k] then error("step " .. step .. ": lookup of " .. tostring(k)) end
  end
  if n ~= m then error("step " .. step .. ": " .. n .. " entries, expected " .. m) end
end

-- the shadow is an association list, so it shares nothing with the table code
local function shadowmap()
  local keys, values = {}, {}
  return setmetatable({}, {
    __index = function(_, k)
      for i = 1, #keys do if keys[i] == k then return values[i] end end
    end,
    __newindex = function(_, k, v)
      for i = 1, #keys do
        if keys[i] == k then values[i] = v return end
      end
      if v ~= nil then keys[#keys + 1] = k; values[#keys] = v end
    end,
  })
end

local rounds = 0
for round = 1, 20 do
  local t, shadow = {}, shadowmap()
  for step = 1, 400 do
    local k = keyspace[random(#keyspace) + 1]
    local v = random(4) ~= 0 and step or nil
    t[k] = v
    shadow[k] = v
    if step % 50 == 0 then check(t, shadow, step) end
  end
  check(t, shadow, 400)
  for k in pairs(t) do t[k] = nil end
  if next(t) ~= nil then error("table not empty after clearing") end
  rounds = rounds + 1
end
print("rounds checked", rounds)

local arr = {}
for i = 1, 1000 do arr[i] = i end
for i = 1000, 1, -1 do
  if i % 3 == 0 then table.remove(arr, i) end
end
print("after removals", #arr, arr[1], arr[#arr])
local holes = {}
for i = 1, 100 do holes[i * 2] = i end
local border = #holes
print("border is a border", border == 0 or (holes[border] ~= nil and holes[border + 1] == nil))
local shrink = {}
for i = 1, 10000 do shrink[i] = i end
for i = 1, 10000 do shrink[i] = nil end
shrink.x = 1
print("shrunk", next(shrink), #shrink)
