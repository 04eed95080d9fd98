-- LUA_PATH with ";;" puts the default templates in that place; "!" becomes the program's folder.
local templates = {}
for t in string.gmatch(package.path, "[^;]+") do templates[#templates + 1] = t end
local bin = string.match(templates[3], "^(.*)/lua/%?%.lua$")
print(#templates, bin ~= nil and string.sub(bin, 1, 1) == "/", string.find(package.path, "!", 1, true))
bin = string.gsub(bin, "%p", "%%%0")
for _, t in ipairs(templates) do print((string.gsub(t, bin, "<bin>"))) end
print((string.gsub(package.cpath, bin, "<bin>")))
