-- The engine's main state opens its own set of libraries: no math, and
-- neither the core's io nor its os; socket.core waits until required.
local names = {"coroutine", "table", "package", "string", "profiler", "debug", "lfs", "math", "io", "os"}
for _, name in ipairs(names) do
  print(name, type(_G[name]))
end
print("socket.core", type(package.preload["socket.core"]), package.loaded["socket.core"])
print("arg", arg[0], ...)
error("the message goes to standard error")
