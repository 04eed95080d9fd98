-- Coroutines: passing values both ways, status, errors and the C-call boundary.
local co = coroutine.create(function(a, b)
  print("start", a, b)
  local c, d = coroutine.yield(a + b, a - b)
  print("resumed with", c, d)
  local e = coroutine.yield()
  return "end", e
end)
print(coroutine.status(co))
print(coroutine.resume(co, 5, 3))
print(coroutine.status(co))
print(coroutine.resume(co, "x", "y"))
print(coroutine.resume(co, 42))
print(coroutine.status(co))
print(coroutine.resume(co))

print("-- generators")
local function range(n)
  return coroutine.wrap(function() for i = 1, n do coroutine.yield(i) end end)
end
local sum = 0
for i in range(100) do sum = sum + i end
print("sum", sum)
local function tree(t)
  return coroutine.wrap(function()
    local function walk(node)
      if type(node) == "table" then for _, child in ipairs(node) do walk(child) end
      else coroutine.yield(node) end
    end
    walk(t)
  end)
end
local leaves = {}
for leaf in tree({1, {2, {3, 4}}, {{5}}, 6}) do leaves[#leaves + 1] = leaf end
print(table.concat(leaves, " "))

print("-- errors")
local bad = coroutine.create(function() error("inside") end)
print(coroutine.resume(bad))
print(coroutine.status(bad), coroutine.resume(bad))
local w = coroutine.wrap(function() error({code = 7}) end)
local ok, e = pcall(w)
print(ok, type(e), e.code)
print(coroutine.resume(coroutine.create(function()
  local t = setmetatable({}, {__index = function() return coroutine.yield(1) end})
  return t.x
end)))
print(coroutine.resume(coroutine.create(function() return pcall(coroutine.yield, 1) end)))

print("-- nesting")
local outer
outer = coroutine.create(function()
  local inner = coroutine.create(function()
    print("inner status of outer", coroutine.status(outer))
    coroutine.yield("from inner")
  end)
  print(coroutine.resume(inner))
  coroutine.yield("from outer")
  print(coroutine.resume(inner))
  print(coroutine.resume(inner))
end)
print(coroutine.resume(outer))
print(coroutine.resume(outer))
print(coroutine.status(outer))
local function chain(n)
  if n == 0 then return 0 end
  local c = coroutine.create(chain)
  local ok, v = coroutine.resume(c, n - 1)
  if not ok or type(v) ~= "number" then return v end
  return v + 1
end
print("nested resumes", chain(50))
print("too deep", chain(1000))
local many = {}
for i = 1, 1000 do
  many[i] = coroutine.create(function(x) while true do x = coroutine.yield(x * 2) end end)
end
local total = 0
for i = 1, 1000 do local _, v = coroutine.resume(many[i], i) total = total + v end
print("thousand coroutines", total)
