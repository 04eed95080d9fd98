-- Metamethod fields changed in place after lookups have found them present
-- or absent: every change must be seen by the next operation.
local mt = {}
local t = setmetatable({}, mt)
local function probe(label)
  local added = pcall(function() return t + 1 end)
  print(label, t.x, rawget(t, "y"), added)
end

probe("none")
mt.__index = function(_, k) return "first " .. k end
probe("index")
mt.__index = function(_, k) return "second " .. k end
probe("index replaced")
mt.__index = nil
probe("index removed")
mt.__index = {x = "from a table"}
probe("index table")
mt.__newindex = function(tt, k, v) rawset(tt, k, v .. "!") end
t.y = "set"
probe("newindex")
mt.__newindex = function() end
t.y = "ignored" -- y exists now: a raw write
probe("existing key")
mt.__add = function() return 0 end
probe("add")
mt.__add = nil
probe("add removed")
for round = 1, 3 do -- absence cached, then a field appears, many times over
  mt.__index = nil
  local before = t.z
  mt.__index = function() return round end
  print(round, before, t.z)
end
