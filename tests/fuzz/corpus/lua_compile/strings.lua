local s = string.rep("ab", 10) s = s:gsub("a", "%0%0") return ("%d"):format(#s), 1 / 3, 7 % -2, 2 ^ 31
