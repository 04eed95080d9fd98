-- Coroutines: status in every state, resume results and errors, wrap, yield limits.
local function show(...)
  local t = {n = select("#", ...), ...}
  for i = 1, t.n do t[i] = tostring(t[i]) end
  print(table.concat(t, " ", 1, t.n))
end

print("-- status")
local co, outer
outer = coroutine.create(function()
  show("inside outer:", coroutine.status(outer))
  show(coroutine.resume(co))
end)
co = coroutine.create(function(a, b)
  show("started with", a, b, coroutine.status(co), coroutine.status(outer))
  local c, d = coroutine.yield(a + b)
  show("resumed with", c, d)
  return "done", c * d
end)
show(coroutine.status(co))
show(coroutine.resume(co, 2, 3))
show(coroutine.status(co))
show(coroutine.resume(co, 4, 5))
show(coroutine.status(co))
show(coroutine.resume(co))
co = coroutine.create(function() show("outer is", coroutine.status(outer)) coroutine.yield("paused") end)
coroutine.resume(outer)
show(coroutine.status(outer))

print("-- errors")
local failing = coroutine.create(function() error("boom") end)
show(coroutine.resume(failing))
show(coroutine.status(failing), coroutine.resume(failing))
local tagged = coroutine.create(function() error({tag = 1}) end)
local ok, e = coroutine.resume(tagged)
show(ok, type(e), e.tag)
local selfish
selfish = coroutine.create(function() return coroutine.resume(selfish) end)
show(coroutine.resume(selfish))

print("-- running")
show(select("#", coroutine.running()), coroutine.running() == nil)
local inner = coroutine.create(function() return coroutine.running() end)
local _, who = coroutine.resume(inner)
show(who == inner, type(who))

print("-- wrap")
local gen = coroutine.wrap(function(n)
  for i = 1, n do coroutine.yield(i) end
  return "end"
end)
show(gen(3), gen(), gen(), gen())
show(pcall(gen))
local bad = coroutine.wrap(function() error("wrapped failure") end)
show(pcall(bad))
local badvalue = coroutine.wrap(function() error({}) end)
show(select("#", pcall(badvalue)), type(select(2, pcall(coroutine.wrap(function() error({}) end)))))
show(pcall(coroutine.wrap(function() error(7) end)))
show(pcall(coroutine.wrap, print))

print("-- yield boundaries")
show(pcall(coroutine.yield, 1))
local across = coroutine.create(function()
  local t = setmetatable({}, {__index = function() return coroutine.yield() end})
  return t.x
end)
show(coroutine.resume(across))
local sorter = coroutine.create(function()
  table.sort({3, 2, 1}, function(a, b) coroutine.yield() return a < b end)
end)
show(coroutine.resume(sorter))
local replacer = coroutine.create(function()
  return (string.gsub("ab", "%w", function(c) coroutine.yield(c) end))
end)
show(coroutine.resume(replacer))
local protected = coroutine.create(function() return pcall(coroutine.yield, "from pcall") end)
show(coroutine.resume(protected))

print("-- many values")
local many = {}
for i = 1, 2100 do many[i] = i end
local function more(n, ...) if n == 0 then return ... end return more(n - 1, 0, ...) end
show(pcall(coroutine.resume, coroutine.create(function() end), more(30, unpack(many, 1, 2030))))
show(pcall(coroutine.resume, coroutine.create(function() return more(30, unpack(many, 1, 2030)) end)))
local echo = coroutine.create(function(...) return select("#", ...) end)
show(coroutine.resume(echo, unpack(many, 1, 1000)))
local results = coroutine.create(function() return unpack(many, 1, 1500) end)
show(select("#", coroutine.resume(results)))
