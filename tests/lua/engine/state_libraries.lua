-- The engine's main state opens its own set of libraries: no math, and
-- neither the core's io nor its os.
for _, name in ipairs({"coroutine", "table", "package", "string", "debug", "math", "io", "os"}) do
  print(name, type(_G[name]))
end
print("arg", arg[0], ...)
error("the message goes to standard error")
