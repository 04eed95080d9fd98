-- Table library: insert and remove at the edges, concat, maxn, sort with and without comparators.
local function list(t, n)
  local out = {}
  for i = 1, n or #t do out[i] = tostring(t[i]) end
  return "{" .. table.concat(out, ",") .. "}"
end

print("-- insert")
local inserts = {
  {{1, 2, 3}, {"x"}}, {{1, 2, 3}, {1, "x"}}, {{1, 2, 3}, {2, "x"}}, {{1, 2, 3}, {4, "x"}}, {{1, 2, 3}, {6, "x"}},
  {{}, {"x"}}, {{}, {1, "x"}}, {{1, 2}, {0, "x"}},
}
for _, c in ipairs(inserts) do
  local t = c[1]
  table.insert(t, unpack(c[2]))
  print(list(t, 6), t[0])
end
print(pcall(table.insert, {}, 1, 2, 3))
print(pcall(table.insert, {}))
print(pcall(table.insert, {}, "x", 1))

print("-- remove")
local removes = {{{}, {}}, {{1, 2, 3}, {}}, {{1, 2, 3}, {1}}, {{1, 2, 3}, {2}}, {{1, 2, 3}, {3}}, {{1, 2, 3}, {5}},
                 {{1}, {}}, {{1, 2, 3}, {0}}}
for _, c in ipairs(removes) do
  local t = c[1]
  local n = select("#", table.remove(t, unpack(c[2])))
  print(n, table.remove({unpack(c[1])}, unpack(c[2])), list(t, 4))
end

print("-- concat")
print(table.concat({1, 2, 3}), table.concat({1, 2, 3}, ", "), table.concat({"a", "b", "c"}, "-", 2),
      "[" .. table.concat({1, 2, 3}, ",", 3, 2) .. "]", table.concat({"a", "b", "c"}, "", 2, 3), table.concat({}, "x"))
print(table.concat({-5, 10 / 4, "s"}, " "), pcall(table.concat, {1, true}), pcall(table.concat, {1, {}}, ",", 1, 2))
print(pcall(table.concat, {1, 2}, ",", 1, 3))
print(#table.concat({string.rep("a", 40000), string.rep("b", 40000)}, string.rep("-", 100)))

print("-- maxn, getn, setn, foreach")
print(table.maxn({1, 2, [10] = 1, x = 1}), table.maxn({[-5] = 1}), table.maxn({}), table.getn({1, 2, 3}))
print(pcall(table.setn, {}, 1))
print(pcall(table.setn, 1))
local keys = {}
print(table.foreach({a = 1}, function(k, v) keys[#keys + 1] = k .. v end), keys[1])
print(table.foreach({a = 1, b = 2}, function(k, v) if v == 2 then return "stop " .. k end end))
print(table.foreachi({10, 20, 30}, function(i, v) if v > 15 then return i, v end end))
print(table.foreachi({10, 20}, function() end))

print("-- sort")
local function sorted(t, f) table.sort(t, f) return list(t) end
print(sorted({5, 2, 8, 1, 9, 3}), sorted({}), sorted({1}), sorted({2, 1}), sorted({3, 1, 2}))
print(sorted({"pear", "apple", "fig", "banana"}), sorted({5, 2, 8, 1}, function(a, b) return a > b end))
local records = {{n = "c", v = 3}, {n = "a", v = 1}, {n = "b", v = 2}}
table.sort(records, function(x, y) return x.v < y.v end)
print(records[1].n .. records[2].n .. records[3].n)
local many = {}
for i = 1, 1000 do many[i] = (i * 7919) % 1009 end
table.sort(many)
local ordered = true
for i = 2, #many do ordered = ordered and many[i - 1] <= many[i] end
print(ordered, many[1], many[1000])
local byMeta = {}
local mt = {__lt = function(a, b) return a.k < b.k end}
for i, k in ipairs({3, 1, 2}) do byMeta[i] = setmetatable({k = k}, mt) end
table.sort(byMeta)
print(byMeta[1].k, byMeta[2].k, byMeta[3].k)
print(pcall(table.sort, {3, "a", 1}))
print(pcall(table.sort, {3, 2, 1}, function(a, b) error("comparator failed") end))
print(pcall(table.sort, {5, 4, 3, 2, 1}, function() return true end))
print(pcall(table.sort, {1, 2}, 3))
print(pcall(table.sort, {{}, {}}))
local partial = {4, 3, 2, 1}
local calls = 0
pcall(table.sort, partial, function(a, b) calls = calls + 1 if calls == 3 then error("stop") end return a < b end)
print(calls, #partial)
