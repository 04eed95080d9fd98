-- The script pool running out: the protected call fails, the state goes on
-- once the collector has found the garbage the failed call left behind.
local function grow_string()
  local s = "x"
  while true do s = s .. s end
end
local function grow_table()
  local t = {}
  local i = 0
  while true do i = i + 1; t[i] = {i} end
end
local function grow_keys()
  local t = {}
  local i = 0
  while true do i = i + 1; t["key" .. i] = i end
end
for round = 1, 2 do
  for _, f in ipairs({grow_string, grow_table, grow_keys}) do
    local ok, e = pcall(f)
    collectgarbage()
    print(round, ok, e)
  end
end
local co = coroutine.create(grow_table)
local ok, e = coroutine.resume(co)
co = nil -- the dead coroutine's stack still holds its table
collectgarbage()
print("in a coroutine", ok, e)
local t = {}
for i = 1, 1000 do t[i] = ("y"):rep(100) .. i end
print("after exhaustion", #t, #t[1000])
print(pcall(string.rep, "z", 2 ^ 30))
