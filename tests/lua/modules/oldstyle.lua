-- A module written with module() and package.seeall.
module("oldstyle.inner.mod", package.seeall)
function describe() return _NAME .. " " .. _PACKAGE .. " " .. tostring(_M == oldstyle.inner.mod) .. " " .. type(print) end
