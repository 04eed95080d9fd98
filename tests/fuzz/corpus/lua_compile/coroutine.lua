local co = coroutine.wrap(function(a) while true do a = coroutine.yield(a + 1) end end)
local x = 0 for i = 1, 10 do x = co(x) end
