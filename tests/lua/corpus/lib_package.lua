-- Package library: require through each searcher, module, loadlib and the error messages.
-- the folders come from the environment; messages show them by name
local function plain(text) return (string.gsub(text, "%p", "%%%0")) end
local moduleDir = plain(string.match(package.path, "^(.*)/%?%.lua$"))
local cmodDir = plain(string.match(package.cpath, "^(.*)/%?%.so$"))
local function report(ok, msg)
  msg = string.gsub(tostring(msg), moduleDir, "<modules>")
  print(ok, (string.gsub(msg, cmodDir, "<cmod>")))
end

print("-- the package table")
print(type(package.loaders), #package.loaders, package.config == "/\n;\n?\n!\n-", package.loaded == debug.getregistry()._LOADED)
print(package.loaded.string == string, package.loaded._G == _G, package.loaded.package == package, type(package.preload))
print(string.match(package.path, "[^/]*$"), string.match(package.cpath, "[^/]*$"), loadlib)

print("-- preload")
local preloadCalls = 0
package.preload.virtual = function(name) preloadCalls = preloadCalls + 1; return {name = name} end
local v = require("virtual")
print(v.name, require("virtual") == v, preloadCalls)

print("-- script modules")
local greet = require("greet")
print(greet.hello("world"), greet.name, require("greet") == greet, loads)
print(require("noresult"), package.loaded.noresult, sideEffect)
print(require("pkg.sub"))
report(pcall(require, "cycle"))
report(pcall(require, "broken"))
report(pcall(require, "failing"))
report(pcall(require, "failing"))
report(pcall(require, "nosuch.module"))

print("-- module")
print(require("oldstyle"), oldstyle.inner.mod.describe(), package.loaded["oldstyle.inner.mod"] == oldstyle.inner.mod)
number = 5
report(pcall(module, "number.sub"))

print("-- C modules")
local cmod = require("luacmod")
print(cmod.add(2, 3), cmod == luacmod, package.loaded.luacmod == cmod)
print(require("luacmod.inner")())
report(pcall(require, "luacmod.missing"))
local path = string.gsub(package.cpath, "%?", "luacmod")
local add = package.loadlib(path, "luaopen_luacmod")
print(type(add))
local f, msg, where = package.loadlib(path, "no_such_function")
print(f, msg ~= nil, where)
f, msg, where = package.loadlib("/nonexistent/lib.so", "luaopen_x")
print(f, type(msg), where)

print("-- searcher tables")
local savedPath = package.path
package.path = {}
report(pcall(require, "needs.path"))
package.path = savedPath
local savedLoaders = package.loaders
package.loaders = nil
report(pcall(require, "needs.loaders"))
package.loaders = savedLoaders
package.preload = nil
report(pcall(require, "needs.preload"))
