local mt = {__index = function(t, k) return k .. "!" end, __add = function() return 1 end}
local o = setmetatable({}, mt)
local s = o.x .. tostring(o + 1)
local ok, e = pcall(error, {s})
