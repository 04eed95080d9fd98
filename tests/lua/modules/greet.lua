-- A script module: counts how often it is loaded.
loads = (loads or 0) + 1
return {hello = function(who) return "hello " .. who end, name = ...}
