-- Text processing with patterns: word counts, key=value parsing, templates, balanced groups.
local text = [[
The quick brown fox jumps over the lazy dog. The dog sleeps; the fox runs!
"Quoted words" and (nested (parentheses) here) plus [brackets] and {braces}.
Numbers: 12, 345, 6789 and mixed a1b2c3 tokens_with_underscores.
]]

local counts, order = {}, {}
for word in string.gmatch(string.lower(text), "%a+") do
  if not counts[word] then order[#order + 1] = word end
  counts[word] = (counts[word] or 0) + 1
end
table.sort(order, function(a, b)
  if counts[a] ~= counts[b] then return counts[a] > counts[b] end
  return a < b
end)
for i = 1, 8 do print(order[i], counts[order[i]]) end

local sum = 0
for n in string.gmatch(text, "%d+") do sum = sum + tonumber(n) end
print("sum of numbers", sum)

for group in string.gmatch(text, "%b()") do print("parens", group) end
local capitals = {}
for word in string.gmatch(text, "%f[%w]%u%l*") do capitals[#capitals + 1] = word end
print(table.concat(capitals, " "))

local config = "name = demo; size=42 ;flag= yes;  empty =;path=/usr/local"
local settings = {}
for k, v in string.gmatch(config, "(%w+)%s*=%s*([^;]*)") do
  settings[#settings + 1] = k .. "=[" .. string.gsub(v, "%s+$", "") .. "]"
end
print(table.concat(settings, " "))

local template = "Hello ${name}, you have ${count} new ${what}. ${missing} stays."
local values = {name = "Ada", count = 3, what = "messages"}
print((string.gsub(template, "%${(%w+)}", values)))
print(string.gsub(template, "%${(%w+)}", function(k) return values[k] and string.upper(tostring(values[k])) end))

local csv = 'id,name,score\n1,"Smith, J",90\n2,Lee,85\n3,"O""Brien",77\n'
local function parseLine(line)
  local fields, pos = {}, 1
  while true do
    if string.sub(line, pos, pos) == '"' then
      local value, i = "", pos + 1
      while true do
        local a, b = string.find(line, '"', i, true)
        if string.sub(line, b + 1, b + 1) == '"' then
          value = value .. string.sub(line, i, a)
          i = b + 2
        else
          value = value .. string.sub(line, i, a - 1)
          pos = b + 1
          break
        end
      end
      fields[#fields + 1] = value
    else
      local a = string.find(line, ",", pos, true) or (#line + 1)
      fields[#fields + 1] = string.sub(line, pos, a - 1)
      pos = a
    end
    if string.sub(line, pos, pos) ~= "," then break end
    pos = pos + 1
  end
  return fields
end
for line in string.gmatch(csv, "[^\n]+") do print(table.concat(parseLine(line), " | ")) end

local function trim(s) return (string.gsub(s, "^%s*(.-)%s*$", "%1")) end
print("[" .. trim("   padded text  ") .. "]", "[" .. trim("") .. "]", "[" .. trim("x") .. "]")
print(string.gsub("hello world from lua", "(%w+) (%w+)", "%2 %1"))
print(string.gsub("abc", "", "."), string.gsub("aaa", "a", "b", 2), string.gsub("x = 1 + 2", "%s", ""))
print(string.find("a+b=c", "+", 1, true), string.find("key: value", "(%w+): (%w+)"), string.match("2024-06-30", "(%d+)-(%d+)-(%d+)"))
print(string.match("  indent", "()%S"), string.match("path/to/file.txt", "([^/]+)%.(%w+)$"), string.match("abc", "^(a?)(b?)(x?)"))
print(string.rep("-", 20), string.format("%q", "line\nbreak \"quoted\" back\\slash"))
