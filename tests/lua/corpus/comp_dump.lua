-- string.dump and loadstring of binary chunks: round trips and damaged chunks.
local function reload(f, name)
  return assert(loadstring(string.dump(f), name))
end

-- a loaded closure gets fresh upvalues (nil), the same code and lines
local base = 100
local function addBase(x) return (base or 0) + x end
local copy = reload(addBase)
print("upvalue", addBase(1), copy(1), debug.getupvalue(copy, 1))

local function vararg(first, ...)
  local n = select("#", ...)
  return first, n, ...
end
print("vararg", reload(vararg)("a", nil, "c"))

local function nested(n)
  local function fib(k) if k < 2 then return k end return fib(k - 1) + fib(k - 2) end
  local list = {}
  for i = 1, n do list[i] = fib(i) end
  return table.concat(list, " "), -2147483647 - 1, 0x7FFFFFFF, "", true, false, nil
end
print("nested", reload(nested)(10))

local function lines()
  local info = debug.getinfo(1, "Sl")
  return info.short_src, info.currentline, info.linedefined, info.what
end
print("lines", lines())
print("lines", reload(lines)())

local function failing() local t = nil return t.x end
print("error", pcall(reload(failing)))

-- the dump of a reloaded function equals the first dump
local once = string.dump(nested)
print("stable", string.dump(assert(loadstring(once))) == once)

-- damaged chunks
local good = string.dump(function() return 1 end)
local function with(at, byte) return good:sub(1, at - 1) .. string.char(byte) .. good:sub(at + 1) end
local damaged = {
  {"number size 8", with(11, 8)},
  {"not integral", with(12, 0)},
  {"byte order", with(7, 0)},
  {"version", with(5, 0x50)},
  {"header only", good:sub(1, 12)},
  {"cut short", good:sub(1, #good - 3)},
  {"empty after escape", "\27"},
}
for _, case in ipairs(damaged) do
  local f, msg = loadstring(case[2], "=save")
  print(case[1], f, msg)
end
local f, msg = loadstring(with(11, 8))
print("named by itself", f, msg)
print("still working", loadstring("return 'yes'")())
