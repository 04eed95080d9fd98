-- String pattern matching: find, match, gmatch and gsub over a text.
local line = "alpha=1, beta=22, gamma=333, delta=4444; the quick brown fox 12345 jumps"
local text = string.rep(line .. "\n", 20)
local total = 0
for round = 1, 3000 do
  for k, v in string.gmatch(text, "(%a+)=(%d+)") do total = total + #k + tonumber(v) % 7 end
  local replaced, n = string.gsub(text, "%d+", "#")
  total = total + n + #replaced
  total = total + (string.find(text, "fox%s+%d+", 1 + round % 50) or 0)
  total = (total + #(string.match(text, "quick (%a+)") or "")) % 1000003
end
print(total)
