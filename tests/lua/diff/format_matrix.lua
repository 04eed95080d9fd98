-- Integer directives under every combination of flags, with widths and precisions.
local flagChars = {"-", "+", " ", "#", "0"}
local widths = {"", "1", "5", "12"}
local precisions = {"", ".0", ".1", ".3", ".10"}
local values = {0, 1, 7, 255, 4096, 2147483647}
local signed = {-1, -42, -2147483647 - 1}
for mask = 0, 31 do
  local flags = ""
  for i = 1, 5 do
    local bit = 2 ^ (i - 1)
    if mask % (bit * 2) >= bit then flags = flags .. flagChars[i] end
  end
  for _, conv in ipairs({"d", "i", "o", "u", "x", "X"}) do
    local out = {}
    for _, w in ipairs(widths) do
      for _, p in ipairs(precisions) do
        local form = "%" .. flags .. w .. p .. conv
        for _, v in ipairs(values) do out[#out + 1] = string.format(form, v) end
        if conv == "d" or conv == "i" then
          for _, v in ipairs(signed) do out[#out + 1] = string.format(form, v) end
        end
      end
    end
    print("[" .. flags .. "]" .. conv, table.concat(out, "|"))
  end
end
