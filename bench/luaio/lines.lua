-- Reads lines.txt line by line with f:lines().
local f = io.open("lines.txt")
local count, bytes = 0, 0
for line in f:lines() do
  count = count + 1
  bytes = bytes + #line
end
f:close()
print(count, bytes)
