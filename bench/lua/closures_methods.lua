-- Closures and method calls.
local Account = {}
Account.__index = Account
function Account.new(balance) return setmetatable({balance = balance}, Account) end
function Account:deposit(v) self.balance = self.balance + v end
function Account:get() return self.balance end
local function makeCounter()
  local n = 0
  return function() n = n + 1; return n end
end
local acc, total = Account.new(0), 0
for i = 1, 1000000 do
  acc:deposit(i % 7)
  if i % 100 == 0 then
    local c = makeCounter()
    c(); c()
    total = total + c()
  end
end
print(acc:get(), total)
