-- A table keyed by objects, walked with pairs: the order it prints must be
-- the same in every run of the same script.
local keyed = {}
for i = 1, 200 do
  local kind = i % 3
  local key
  if kind == 0 then
    key = {}
  elseif kind == 1 then
    key = function() return i end
  else
    key = coroutine.create(function() end)
  end
  keyed[key] = i
end
local order = {}
for _, i in pairs(keyed) do order[#order + 1] = i end
print(table.concat(order, " "))
