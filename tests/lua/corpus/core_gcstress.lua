-- The incremental collector interleaved with mutation: barriers must keep
-- every reachable object alive while cycles run in small steps. Run twice:
-- with the engine's pause, and with the smallest steps the collector takes.
local function run(pause, stepmul)
  print("-- pause " .. pause .. ", step multiplier " .. stepmul)
  collectgarbage("setpause", pause)
  collectgarbage("setstepmul", stepmul)
  local seed = 7
  local function random(n)
    seed = (seed * 1103515245 + 12345) % 2147483648
    if seed < 0 then seed = -seed end
    return seed % n
  end

  -- a graph rewired while the collector marks it
  local nodes = {}
  for i = 1, 200 do nodes[i] = {id = i, links = {}} end
  for step = 1, 20000 do
    local a, b = nodes[random(200) + 1], nodes[random(200) + 1]
    a.links[random(8) + 1] = b
    if step % 7 == 0 then nodes[random(200) + 1] = {id = random(200) + 1000, links = {a}} end
    if step % 100 == 0 then collectgarbage("step", 1) end
  end
  local reached, stack, seen = 0, {}, {}
  for _, n in ipairs(nodes) do stack[#stack + 1] = n end
  while #stack > 0 do
    local n = table.remove(stack)
    if not seen[n] then
      seen[n] = true
      reached = reached + 1
      if type(n.id) ~= "number" then error("node lost its id") end
      for _, l in pairs(n.links) do stack[#stack + 1] = l end
    end
  end
  print("graph intact", reached >= 200)

  -- closures whose upvalues close while the collector runs
  local makers = {}
  for i = 1, 500 do
    local cell = {value = i}
    makers[i] = function() return cell.value end
    if i % 50 == 0 then collectgarbage("step", 1) end
  end
  local sum = 0
  for i = 1, 500 do sum = sum + makers[i]() end
  print("closures", sum)

  -- coroutines suspended across collections, with their stacks holding the only references
  local cos = {}
  for i = 1, 50 do
    cos[i] = coroutine.create(function()
      local mine = {}
      for j = 1, 20 do mine[j] = {j * i} ; coroutine.yield() end
      local s = 0
      for j = 1, 20 do s = s + mine[j][1] end
      return s
    end)
  end
  local total = 0
  for round = 1, 21 do
    for i = 1, 50 do
      local ok, v = coroutine.resume(cos[i])
      if not ok then error(v) end
      if v then total = total + v end
    end
    collectgarbage("step", 2)
  end
  print("coroutines", total)

  -- weak caches refilled while entries die
  local cache = setmetatable({}, {__mode = "v"})
  local strong = {}
  for i = 1, 5000 do
    local v = {i}
    cache[i] = v
    if i % 3 == 0 then strong[#strong + 1] = v end
    if i % 500 == 0 then collectgarbage("step", 1) end
  end
  collectgarbage()
  local alive = 0
  for k, v in pairs(cache) do
    alive = alive + 1
    if v[1] ~= k then error("weak entry points to the wrong object") end
  end
  print("weak cache keeps the strong ones", alive == #strong)

  -- strings built and dropped in bulk
  local kept = {}
  for i = 1, 20000 do
    local s = "s" .. i .. "x"
    if i % 1000 == 0 then kept[#kept + 1] = s end
  end
  collectgarbage()
  print("kept strings", table.concat(kept, ",", 1, 3), #kept)
end
run(100, 110)
run(0, 1)
