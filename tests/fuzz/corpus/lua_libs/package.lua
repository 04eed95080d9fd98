local p = require("plain")
pcall(require, "raises")
pcall(require, "loops")
pcall(require, "broken")
pcall(require, "no.such.module")
package.path = "?;?.lua;./?/init.lua"
pcall(require, "a.b.c")
package.preload["x.y"] = function(...) return {...} end
require("x.y")
module("m.n", package.seeall)
