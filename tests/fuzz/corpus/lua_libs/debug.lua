local function f(a, b)
  local c = a + b
  print = nil
  return debug.getinfo(1, "nSlu"), debug.getlocal(1, 3), debug.traceback("x", 1)
end
f(1, 2)
local co = coroutine.create(function(x) local y = x; coroutine.yield(y); return debug.getinfo(1, "l") end)
coroutine.resume(co, 5)
debug.getinfo(co, 1, "nSl")
debug.getlocal(co, 1, 1)
debug.setlocal(co, 1, 2, 7)
debug.sethook(co, function() end, "crl", 3)
debug.gethook(co)
coroutine.resume(co)
debug.sethook()
debug.getupvalue(f, 1)
