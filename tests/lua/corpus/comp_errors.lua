-- Compile-time and run-time error messages, word for word.
local compile = {
  {"x = 1.5", "malformed number"},
  {"x = 0x", "hex prefix without digits"},
  {"x = 'open", "string at the end"},
  {"x = [[a [[b]] c]]", "nested long brackets"},
  {"x = [==[ a ]=] ]==]", "level-2 string holding ]=]"},
  {"local t = {} t.x = = 1", "doubled ="},
  {"for i, j = 1, 2 do end", "numeric for with two names"},
  {"return return", "return after return"},
  {"local function f() end f()\n(f)()", "ambiguous call"},
  {"x = function(a, 1) end", "bad parameter"},
  {"until x", "until without repeat"},
  {"x = {[1] 2}", "missing = in a keyed field"},
  {"local a <const> = 1", "attribute syntax of later versions"},
  {"goto done", "goto is a plain name"},
}
for _, case in ipairs(compile) do
  local f, msg = loadstring(case[1], "=src")
  print(case[2], f and "compiled" or msg)
end

local runtime = {
  {"f()", "call of a nil global"},
  {"local t t.x = 1", "index of a nil local"},
  {"a = {} a.x.y = 1", "index through a nil field"},
  {"local t = {} return t + 1", "arithmetic on a table local"},
  {"local u local function g() return u.x end g()", "index of a nil upvalue"},
  {"local s = {} s:m()", "call of a missing method"},
  {"local t = {} return 'a' .. t", "concatenation of a table"},
  {"return 1 < '2'", "number against string"},
  {"return {} < {}", "two tables"},
  {"local n return #n", "length of nil"},
  {"local z = 0 return 1 / z", "division by zero"},
  {"local z = 0 return 1 % z", "remainder by zero"},
  {"return ({})()", "call of an unnamed table"},
  {"for i = 1, 'x' do end", "for limit"},
  {"for i = {}, 2 do end", "for initial value"},
  {"for i = 1, 2, nil do end", "for step"},
  {"local t, k = {}, 'a' t[k].b = 1", "index with a computed key"},
  {"string.nothing()", "call of a missing library field"},
  {"local a = 'x' + 1", "arithmetic on a non-numeric string"},
  {"local t = setmetatable({}, {__index = function(t, k) return t[k] end}) return t.x",
   "endless __index recursion"},
  {"\n\nerror('raised here')", "error from a C function adds the position of level 1"},
  {"local x = 2147483647 + 1 return x .. ''", "no error: wrapping"},
}
for _, case in ipairs(runtime) do
  local ok, msg = pcall(assert(loadstring(case[1], "=run")))
  print(case[2], ok and "ran" or msg)
end
