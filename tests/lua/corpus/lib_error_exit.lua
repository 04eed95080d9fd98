-- An error outside every protected call ends luarun with status 1 and the message on standard error.
print("before")
local t = nil
local function fail() return t.field end
fail()
print("not reached")
