-- Conditional expressions whose inner "or" is left by a jump that a constant
-- operand of an enclosing "and" or "or" takes over: the value that leaves
-- must be the one the whole expression computes, not the inner operand.
local b, yes = nil, true
local cases = {
  {"return ((2 or 3) and false) and b", false},
  {"return ((2 or 3) and false) or b", nil},
  {"return ((2 or 3) and nil) and yes", nil},
  {"return ((2 or 3) and false) and yes", false},
  {"return (((2 or 's') and false) or (not 1)) and (not b)", false},
  {"return ((1 or false) and true) or false", true},
  {"return ((nil and 1) or false) or 5", 5},
  {"return ((b and 1) or 2) and 3", 3},
  {"local x = ((2 or 3) and false) and b return x", false},
}
for _, case in ipairs(cases) do
  local f = assert(loadstring("local b, yes = ... " .. case[1]))
  local got = f(b, yes)
  print(got == case[2] and "ok" or "WRONG", case[1], tostring(got))
end
