-- Requires itself while loading.
return require("cycle")
