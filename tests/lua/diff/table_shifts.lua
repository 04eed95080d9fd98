-- table.insert and table.remove shifting elements over the array part, the
-- hash part and both, with nils inside the moved range.
local function show(t, n)
  local out = {}
  for i = 0, n do out[#out + 1] = tostring(t[i]) end
  return table.concat(out, " ")
end

local builders = {
  array = function() return {1, 2, 3, 4, 5, 6} end,
  hash = function() local t = {} for i = 6, 1, -1 do t[i] = i end return t end,
  spill = function() local t = {1, 2, 3} t[4], t[5], t[6] = 4, 5, 6 return t end,
  hole = function() local t = {1, 2, 3, 4, 5, 6} t[2], t[4] = nil, nil return t end,
}
for _, name in ipairs({"array", "hash", "spill", "hole"}) do
  for _, pos in ipairs({-1, 0, 1, 2, 6, 7, 9}) do
    local t = builders[name]()
    table.insert(t, pos, "x")
    print(name, pos, show(t, 9))
    if pos >= 1 and pos <= 6 then -- outside the border remove differs between versions
      local u = builders[name]()
      print(tostring(table.remove(u, pos)), show(u, 9))
    end
  end
end

-- a long run through many shifts, against the same edits done by hand
local t, mirror = {}, {}
for i = 1, 300 do
  local pos = (i * 37) % (#t + 1) + 1
  table.insert(t, pos, i)
  for j = #mirror + 1, pos + 1, -1 do mirror[j] = mirror[j - 1] end
  mirror[pos] = i
  if i % 3 == 0 then
    local at = (i * 11) % #t + 1
    local a, b = table.remove(t, at), table.remove(mirror, at)
    assert(a == b, "removed " .. tostring(a) .. " not " .. tostring(b))
  end
end
assert(#t == #mirror)
for i = 1, #t do assert(t[i] == mirror[i], i) end
print(#t, table.concat(t, ",", 1, 20))
