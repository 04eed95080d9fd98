-- Argument checks of the auxiliary library, message by message.
local function check(f, ...)
  local ok, msg = pcall(f, ...)
  print(ok, msg)
end

local cases = {
  function() return string.rep() end,
  function() return string.rep("x", "y") end,
  function() return string.sub("abc", {}) end,
  function() return string.byte("abc", "1.5") end,
  function() return string.char(1, nil) end,
  function() return setmetatable(5, nil) end,
  function() return setmetatable({}, 5) end,
  function() return rawget() end,
  function() return type() end,
  function() return next(nil) end,
  function() return collectgarbage("nosuch") end,
  function() return ("x"):rep({}) end,
  function() local s = 5; return string.upper(s, 1), s end,
  function() return coroutine.resume(1) end,
  function() return coroutine.create(print) end,
  function() return table.concat({1, true}) end,
  function() return tonumber("10", 99) end,
  function() return select(0, "a") end,
  function() return ipairs() end,
  function() return tostring() end,
}
for i, f in ipairs(cases) do check(f) end

-- method calls count the object as argument 0
local obj = setmetatable({}, {__index = {rep = string.rep}})
check(function() return ("abc").rep({}, 2) end)
check(function() return obj:rep(2) end)
check(function() local s = "abc"; return s:rep("z") end)

-- optional integers: nil means the default, false is a wrong type
print(string.rep("ab", 2, nil), pcall(string.sub, "abc", false))
print(("12"):rep("2"), pcall(string.rep, "x", "1.5"))

-- a C function called directly by pcall has no caller line and no name
check(string.rep)
