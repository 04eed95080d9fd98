-- The engine's main state opens its own set of libraries: no math, the
-- engine's io, os and utf8 in place of the core's; socket.core waits until
-- required.
local names = {"coroutine", "table", "package", "string", "profiler", "debug", "lfs", "math", "io", "os", "utf8"}
for _, name in ipairs(names) do
  print(name, type(_G[name]))
end
print("socket.core", type(package.preload["socket.core"]), package.loaded["socket.core"])
print("arg", arg[0], ...)
error("the message goes to standard error")
