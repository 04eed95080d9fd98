-- Hooks of the machine: count, line, call and return events.
local events = {}
local function record(event, line) events[#events + 1] = line and (event .. " " .. line) or event end

print("-- count hook with count 1 fires before every instruction")
local n = 0
debug.sethook(function() n = n + 1 end, "", 1)
local x = 1
x = x + 1
debug.sethook()
print("instructions counted", n > 3, n < 20)

print("-- line hook fires on every pass of a one-line loop")
local passes = 0
local loopline = debug.getinfo(1, "l").currentline + 2
debug.sethook(function(e, line) if line == loopline then passes = passes + 1 end end, "l")
for i = 1, 3 do x = x + i end
debug.sethook()
print("passes seen on the loop line", passes)

print("-- call and return")
local function leaf() return 1 end
local function caller() return leaf() + 1 end
debug.sethook(function(e) record(e) end, "cr")
caller()
debug.sethook()
print(table.concat(events, ", "))
events = {}
local function tailer() return leaf() end
debug.sethook(function(e) record(e) end, "cr")
tailer()
debug.sethook()
print(table.concat(events, ", "))

print("-- a hook's error unwinds like any other")
print(pcall(function()
  debug.sethook(function() debug.sethook(); error("stopped by hook") end, "", 5)
  local i = 0
  while true do i = i + 1 end
end))
debug.sethook()
print("hooks can be set again", debug.gethook() == nil)
local co = coroutine.create(function() for i = 1, 10 do end return "co done" end)
local counted = 0
debug.sethook(co, function() counted = counted + 1 end, "", 1)
print(coroutine.resume(co))
print("the coroutine's own hook ran", counted > 10)
