local t = {1, 2, x = 3}
for k, v in pairs(t) do print(k .. v) end
