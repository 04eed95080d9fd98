-- Coroutine programs: generators, a producer/consumer pipeline, status changes, errors.
local function range(n)
  return coroutine.wrap(function() for i = 1, n do coroutine.yield(i) end end)
end
local squares = {}
for i in range(6) do squares[#squares + 1] = i * i end
print(table.concat(squares, " "))

local function producer(items)
  return coroutine.create(function()
    for _, item in ipairs(items) do coroutine.yield(item) end
    return "eof"
  end)
end
local function filter(source, keep)
  return coroutine.create(function()
    while true do
      local ok, value = coroutine.resume(source)
      if coroutine.status(source) == "dead" then return value end
      if keep(value) then coroutine.yield(value) end
    end
  end)
end
local pipeline = filter(producer({1, 2, 3, 4, 5, 6, 7, 8, 9}), function(v) return v % 3 ~= 0 end)
local got = {}
while true do
  local ok, v = coroutine.resume(pipeline)
  if coroutine.status(pipeline) == "dead" then got[#got + 1] = "(" .. tostring(v) .. ")"; break end
  got[#got + 1] = v
end
print(table.concat(got, ","))

local log = {}
local co = coroutine.create(function(a)
  log[#log + 1] = "start " .. a
  local b = coroutine.yield(a * 2)
  log[#log + 1] = "got " .. b
  local c, d = coroutine.yield(b + 1, b + 2)
  log[#log + 1] = "got " .. c .. " " .. d
  return "finished"
end)
print(coroutine.status(co), coroutine.resume(co, 5))
print(coroutine.status(co), coroutine.resume(co, 10))
print(coroutine.status(co), coroutine.resume(co, "x", "y"))
print(coroutine.status(co), coroutine.resume(co))
print(table.concat(log, "; "))

local failing = coroutine.create(function() local t = nil; return t.x end)
print(coroutine.resume(failing))
print(coroutine.status(failing))
print(pcall(coroutine.wrap(function() error("wrapped") end)))
print(select("#", coroutine.resume(coroutine.create(function() return end))))

local function fib()
  return coroutine.wrap(function()
    local a, b = 0, 1
    while true do
      coroutine.yield(a)
      a, b = b, a + b
    end
  end)
end
local gen, fibs = fib(), {}
for i = 1, 20 do fibs[i] = gen() end
print(table.concat(fibs, " "))

local outer = coroutine.create(function()
  local inner = coroutine.create(function() coroutine.yield("inner yield") return "inner done" end)
  print("inner", coroutine.resume(inner))
  coroutine.yield("outer yield")
  print("inner", coroutine.resume(inner))
  print("inner", coroutine.status(inner))
end)
print("outer", coroutine.resume(outer))
print("outer", coroutine.resume(outer))
print("outer", coroutine.status(outer))
