-- Points and boxes: forms, arithmetic at the 32-bit ends, lengths,
-- rotations, orientation, MulDiv, scaling, union and intersection, and
-- containment at the borders. Each case is an expression and the text of its
-- value, or "error: " and the message; only cases that differ are printed.
local function check(cases)
  for _, case in ipairs(cases) do
    local ok, value = pcall(assert(loadstring("return " .. case[1], "=case")))
    local got = ok and tostring(value) or "error: " .. value
    if got ~= case[2] then
      print(case[1] .. " gave " .. got .. ", expected " .. case[2])
    end
  end
end

local function same(p, q) return rawequal(p, q) end

-- The literal 2147483648 saturates, so the smallest number is spelt out.
INT_MIN = -2147483647 - 1

check {
  -- forms and accessors
  {"point(1, 2)", "(1, 2)"},
  {"point(1, 2, 3)", "(1, 2, 3)"},
  {"point(1, 2):z()", "nil"},
  {"point(1, 2, 3):z()", "3"},
  {"point(1, 2):x() * 10 + point(1, 2):y()", "12"},
  {"point(1, 2):IsValidZ()", "false"},
  {"point(1, 2, 0):IsValidZ()", "true"},
  {"point(1, 2, 3):SetInvalidZ()", "(1, 2)"},
  {"point(1, 2, const.InvalidZ)", "(1, 2)"},
  {"const.InvalidZ", "2147483647"},
  {"point('7', '-8')", "(7, -8)"},
  {"point(2147483647, INT_MIN, -1)", "(2147483647, -2147483648, -1)"},
  {"type(point(1, 2).x)", "function"},
  {"getmetatable(point(0, 0)).__index == getmetatable(point(0, 0))", "true"},

  -- arithmetic wraps in 32 bits; z only when both have one
  {"point(1, 2) + point(3, 4, 5)", "(4, 6)"},
  {"point(1, 2, 3) + point(3, 4, 5)", "(4, 6, 8)"},
  {"point(2147483647, INT_MIN, 5) + point(1, -1, 1)", "(-2147483648, 2147483647, 6)"},
  {"point(INT_MIN, 0, 0) - point(1, 0, 1)", "(2147483647, 0, -1)"},
  {"point(1, 2, 3) - point(1, 2)", "(0, 0)"},
  {"point(1, 2, 3) == point(1, 2, 3)", "true"},
  {"point(1, 2) == point(1, 2, 0)", "false"},
  {"point(1, 2) ~= point(1, 2)", "false"},
  {"point(1, 2) == 5", "false"},
  {"-point(1, 2)", "(-1, -2)"},
  {"-point(INT_MIN, 1, 2)", "(-2147483648, -1, -2)"},
  {"3 * point(1, 2, 3)", "(3, 6, 9)"},
  {"point(1, 2, 3) * 3", "(3, 6, 9)"},
  {"point(65536, 2) * 65536", "(0, 131072)"},
  {"point(1, 2) * -1", "(-1, -2)"},
  {"point(5, 7) / 0", "(0, 0)"},
  {"point(5, 7, 9) / 0", "(0, 0)"},
  {"point(7, -7, 3) / 2", "(3, -3, 1)"},
  {"point(-7, 7) / -2", "(3, -3)"},
  {"point(INT_MIN, 10, INT_MIN) / -1", "(-2147483648, -10, -2147483648)"},

  -- lengths and distances: squares in 64 bits, the squared forms keep the low 32 bits
  {"point(3, 4):Len()", "5"},
  {"point(3, 4, 12):Len()", "13"},
  {"point(100000, 0):Len()", "100000"},
  {"point(INT_MIN, 0):Len()", "-2147483648"},  -- the root 2^31 wraps too,
  {"point(3, 4):Len2()", "25"},
  {"point(46341, 0):Len2()", "-2147479015"},
  {"point(65536, 0):Len2()", "0"},
  {"point(0, 0):Dist(point(3, 4))", "5"},
  {"point(0, 0, 0):Dist(point(3, 4, 12))", "13"},
  {"point(0, 0):Dist(point(3, 4, 12))", "5"},
  {"point(0, 0):Dist2(point(3, 4))", "25"},
  {"point(INT_MIN, 0):Dist(point(2147483647, 0))", "1"},
  {"point(0, 0):SetLen(10)", "(0, 10)"},
  {"point(3, 4):SetLen(10)", "(6, 8)"},
  {"point(3, 4, 12):SetLen(26)", "(6, 8, 24)"},
  {"point(-3, -4):SetLen(-10)", "(6, 8)"},
  {"SetPtLen(point(3, 4), 10)", "(6, 8)"},
  {"point(3, 4):Shorten(2)", "(1, 2)"},
  {"point(3, 4):Lengthen(5)", "(6, 8)"},
  {"point(30, 40):LimitLen(10)", "(6, 8)"},
  {"point(100000, 0):LimitLen(50000)", "(50000, 0)"},
  {"point(30, 40):LimitLen(-10)", "(-6, -8)"},

  -- rotations at multiples of 90 and beyond 360; z is kept
  {"Rotate(point(1000, 0), 90)", "(0, 1000)"},
  {"Rotate(point(1000, 0), -90)", "(0, -1000)"},
  {"Rotate(point(1000, 0), 180)", "(-1000, 0)"},
  {"Rotate(point(1000, 0), 270)", "(0, -1000)"},
  {"Rotate(point(1000, 0), 360)", "(1000, 0)"},
  {"Rotate(point(100, 0, 7), 450)", "(0, 100, 7)"},
  {"Rotate(point(100, 0), -450)", "(0, -100)"},
  {"Rotate(point(1000, 0), 765)", "(707, 707)"},
  {"Rotate(point(3, 0), 1)", "(2, 0)"},
  {"Rotate(point(1048576, 0), 0)", "(0, 0)"},

  -- orientation from the first point to the second, each quadrant
  {"CalcOrientation(point(0, 0), point(3, 4))", "53"},
  {"CalcOrientation(point(0, 0), point(-3, 4))", "126"},
  {"CalcOrientation(point(0, 0), point(-3, -4))", "234"},
  {"CalcOrientation(point(0, 0), point(3, -4))", "307"},
  {"CalcOrientation(point(0, 0), point(0, 10))", "90"},
  {"CalcOrientation(point(0, 0), point(0, -10))", "270"},
  {"CalcOrientation(point(10, 10), point(0, 10))", "180"},
  {"CalcOrientation(point(5, 5), point(5, 5))", "0"},

  -- angles between vectors
  {"GetAngle(point(1, 0), point(0, 1))", "90"},
  {"GetAngle(point(1, 0), point(-1, 0))", "180"},
  {"GetAngle(point(2, 0), point(5, 0))", "0"},
  {"GetAngle(point(0, 0), point(1, 0))", "0"},
  {"GetAngle(point(1, 0, 0), point(0, 0, 1))", "90"},
  {"GetAngle(point(100, 100), point(100, 0))", "44"},  -- lengths are integer roots,

  -- MulDiv rounds halves away from zero; -1 for a zero divisor or an overflow
  {"MulDiv(10, 3, 4)", "8"},
  {"MulDiv(-10, 3, 4)", "-8"},
  {"MulDiv(10, 3, -4)", "-8"},
  {"MulDiv(-10, -3, 4)", "8"},
  {"MulDiv(5, 1, 2)", "3"},
  {"MulDiv(-5, 1, 2)", "-3"},
  {"MulDiv(1, 2, 0)", "-1"},
  {"MulDiv(2147483647, 2, 1)", "-1"},
  {"MulDiv(65536, 65536, 65536)", "65536"},
  {"MulDiv(point(10, 20), 1, 3)", "(3, 7)"},
  {"MulDiv(1, point(10, 20, 30), 3)", "(3, 7, 10)"},
  {"MulDiv(point(-5, 5, 15), 1, 2)", "(-3, 3, 8)"},
  {"MulDiv(point(1, 2), 1, 0)", "(-1, -1)"},

  -- the reporting functions when their arguments read
  {"point(1, 2):SetX(7)", "(7, 2)"},
  {"point(1, 2, 3):SetY(7)", "(1, 7, 3)"},
  {"point(1, 2):SetZ(7)", "(1, 2, 7)"},
  {"point(1, 2, 3):SetZ(const.InvalidZ)", "(1, 2)"},
  {"point(10, -20, 30):Scale(500)", "(5, -10, 15)"},
  {"point(10, -20):Scale(1500)", "(15, -30)"},
  {"point(10, 20, 30):Scale(2000, 500)", "(20, 10, 30)"},
  {"point(10, 20, 30):Scale(1000, 1000, -1000)", "(10, 20, -30)"},
  {"point(-1999, 1999):Scale(1)", "(-1, 1)"},
  {"point(10, 20, 30):Scale(point(2000, 500, 0))", "(20, 10, 0)"},
  {"point(10, 20):Scale(point(2000, 500))", "(20, 10)"},
  {"point(65536, 1):Scale(65536)", "(0, 65)"},
  {"Dot(point(1, 2, 3), point(4, 5, 6))", "32"},
  {"Dot(point(1, 2, 3), point(4, 5))", "14"},
  {"Dot(point(65536, 0), point(65536, 0))", "0"},
  -- the cross product in hundredths: 0.1 is added before truncating
  {"Cross(point(1000, 0, 0), point(0, 1000, 0))", "(0, 0, 10000)"},
  {"Cross(point(100, 0, 0), point(0, 0, 100))", "(0, -99, 0)"},
  {"Cross(point(200, 300, 400), point(500, 600, 700))", "(-299, 600, -299)"},
  {"Cross(point(1, 0, 0), point(0, 1, 0))", "(0, 0, 0)"},
  {"select('#', GetAxisAngle(point(1, 0, 0), point(0, 1, 0)))", "2"},
  {"tostring(GetAxisAngle(point(1000, 0, 0), point(0, 1000, 0))) .. ' ' .. select(2, GetAxisAngle(point(1000, 0, 0), point(0, 1000, 0)))",
   "(0, 0, 10000) 90"},
  -- the axis is normalised by the fast inverse square root, a little short
  {"RotateAxis(point(1000, 0, 0), point(0, 0, 1), 90)", "(0, 998, 0)"},
  {"RotateAxis(point(1000, 0, 0), point(0, 0, 5), 180)", "(-1000, 0, 0)"},
  {"RotateAxis(point(0, 1000, 0), point(1, 0, 0), 90)", "(0, 0, 998)"},
  {"RotateXYZ(point(1000, 0, 0), 0, 0, 90)", "(0, 998, 0)"},
  {"RotateXYZ(point(0, 0, 1000), 90, 0, 0)", "(0, -998, 0)"},
  {"RotateXYZ(point(1000, 0, 0), 0, 90, 90)", "(0, 0, -994)"},
  {"RotateXYZ(point(1000, 0, 0), 0, 0, 0)", "(1000, 0, 0)"},
  {"point(5, 5):InRect(box(0, 0, 10, 10))", "true"},

  {"IsPoint(point(0, 0))", "true"},
  {"IsPoint()", "false"},
  {"IsPoint({})", "false"},
  {"IsPoint(setmetatable({}, getmetatable(point(0, 0))))", "false"},
  {"IsPoint(box(0, 0, 1, 1))", "false"},
}

-- LimitLen answers its argument itself when no change is needed
local p = point(30, 40)
assert(same(p:LimitLen(100), p) and same(p:LimitLen(50), p) and not same(p:LimitLen(49), p))
local far = point(30000, 40000)
assert(same(far:LimitLen(50000), far))

-- RotateAxis and RotateXYZ also write into their argument
local q = point(1000, 0, 0)
local r = RotateAxis(q, point(0, 0, 1), 90)
assert(q == r and not same(q, r) and tostring(q) == "(0, 998, 0)")
r = RotateXYZ(q, 0, 0, 90)
assert(q == r and not same(q, r) and tostring(q) ~= "(0, 998, 0)")

-- every raised message
check {
  {"point(1)", "error: case:1: bad argument #2 to 'point' (number expected, got no value)"},
  {"point(1, 2, nil)", "error: case:1: bad argument #3 to 'point' (number expected, got nil)"},
  {"point(1, 2).Len(5)", "error: case:1: bad argument #1 to 'Len' ('point' expected)"},
  {"(function() local t = {x = point(1, 2).x} return t:x() end)()",
   "error: case:1: calling 'x' on bad self ('point' expected)"},
  {"point(1, 2):SetLen('x')", "error: case:1: bad argument #1 to 'SetLen' (number expected, got string)"},
  {"point(1, 2):Dist({})", "error: case:1: bad argument #1 to 'Dist' ('point' expected)"},
  {"2 / point(1, 2)", "error: case:1: bad argument #1 to '?' ('point' expected)"},
  {"point(1, 2) + 1", "error: case:1: bad argument #2 to '?' ('point' expected)"},
  {"point(1, 2) * 'x'", "error: case:1: bad argument #2 to '?' (number expected, got string)"},
  {"{} * point(1, 2)", "error: case:1: bad argument #1 to '?' (number expected, got table)"},
  {"Rotate(5, 1)", "error: case:1: bad argument #1 to 'Rotate' ('point' expected)"},
  {"Rotate(point(1, 2))", "error: case:1: bad argument #2 to 'Rotate' (number expected, got no value)"},
  {"CalcOrientation(point(1, 2), 3)", "error: case:1: bad argument #2 to 'CalcOrientation' ('point' expected)"},
  {"GetAngle(nil, point(1, 2))", "error: case:1: bad argument #1 to 'GetAngle' ('point' expected)"},
  {"MulDiv(1, 2)", "error: case:1: bad argument #3 to 'MulDiv' (number expected, got no value)"},
  {"MulDiv(point(1, 2), 'x', 2)", "error: case:1: bad argument #2 to 'MulDiv' (number expected, got string)"},
  {"point(1, 2):InBox(5)", "error: case:1: bad argument #1 to 'InBox' ('box' expected)"},
}

-- boxes
check {
  -- forms chosen by count
  {"box(0, 0, 10, 20)", "(0, 0)-(10, 20)"},
  {"box(1, 2, 3, 4, 5, 6)", "(1, 2, 3)-(4, 5, 6)"},
  {"box(point(1, 2, 3), point(4, 5, 6))", "(1, 2, 3)-(4, 5, 6)"},
  {"box(point(1, 2), point(4, 5, 6))", "(1, 2)-(4, 5)"},
  {"box(5, 5, 0, 0)", "(5, 5)-(0, 0)"},
  {"boxdiag(5, 5, 0, 0)", "(0, 0)-(5, 5)"},
  {"boxdiag(4, 2, 6, 1, 5, 3)", "(1, 2, 3)-(4, 5, 6)"},
  {"boxdiag(point(4, 5, 6), point(1, 2))", "(1, 2)-(4, 5)"},
  {"boxdiag(point(4, 5, 6), point(1, 2)):minz()", "nil"},
  {"boxdiag(point(4, 5, 6), point(1, 2)):min()", "(1, 2, 6)"},
  {"sizebox(point(1, 2, 3), point(10, 20, 30))", "(1, 2, 3)-(11, 22, 33)"},
  {"sizebox(point(1, 2), point(10, 20, 30))", "(1, 2)-(11, 22)"},
  {"getmetatable(box(0, 0, 1, 1)).__index == getmetatable(box(0, 0, 1, 1))", "true"},

  -- accessors
  {"box(1, 2, 3, 4, 5, 6):min()", "(1, 2, 3)"},
  {"box(1, 2, 3, 4, 5, 6):max()", "(4, 5, 6)"},
  {"box(1, 2, 3, 4, 5, 6):minx() .. box(1, 2, 3, 4, 5, 6):miny() .. box(1, 2, 3, 4, 5, 6):minz()", "123"},
  {"box(1, 2, 3, 4, 5, 6):maxx() .. box(1, 2, 3, 4, 5, 6):maxy() .. box(1, 2, 3, 4, 5, 6):maxz()", "456"},
  {"box(1, 2, 3, 4):minz()", "nil"},
  {"box(1, 2, 3, 4):maxz()", "nil"},
  {"box(point(1, 2, 3), point(4, 5)):minz()", "nil"},
  {"box(point(1, 2, 3), point(4, 5)):IsValidZ()", "false"},
  {"box(1, 2, 3, 4, 5, 6):IsValidZ()", "true"},
  {"box(0, 0, 10, 20):sizex() .. ' ' .. box(0, 0, 10, 20):sizey()", "10 20"},
  {"box(5, 5, 0, 0):sizex()", "0"},
  {"box(0, 0, 0, 1, 1, 7):sizez()", "7"},
  {"box(0, 0, 1, 1):sizez()", "nil"},
  {"box(INT_MIN, 0, 2147483647, 1):sizex()", "0"},
  {"box(0, 0, 10, 20):size()", "(10, 20)"},
  {"box(0, 0, 5, 10, 20, 2):size()", "(10, 20, 0)"},
  {"box(0, 0, 10, 10):IsValid()", "true"},
  {"box(5, 5, 0, 0):IsValid()", "false"},
  {"box(0, 0, 5, 10, 10, 4):IsValid()", "false"},
  {"box(point(0, 0, 5), point(10, 10)):IsValid()", "true"},
  {"box(0, 0, 10, 10):Center()", "(5, 5)"},
  {"box(-3, -3, 0, 0):Center()", "(-1, -1)"},
  {"box(0, 0, 0, 10, 10, 5):Center()", "(5, 5, 2)"},
  {"box(2147483647, 0, 1, 0):Center()", "(-1073741824, 0)"},
  {"box(1, 2, 3, 4) == box(1, 2, 3, 4)", "true"},
  {"box(1, 2, 3, 4) == box(1, 2, 3, 5)", "false"},
  {"box(1, 2, 3, 4) == point(1, 2)", "false"},

  -- moving and resizing
  {"box(0, 0, 10, 10):Offset(point(5, -5))", "(5, -5)-(15, 5)"},
  {"box(0, 0, 0, 10, 10, 10):Offset(point(1, 1, 1))", "(1, 1, 1)-(11, 11, 11)"},
  {"box(0, 0, 0, 10, 10, 10):Offset(point(1, 1))", "(1, 1)-(11, 11)"},
  {"box(2147483647, 0, 2147483647, 1):Offset(point(1, 0))", "(-2147483648, 0)-(-2147483648, 1)"},
  {"box(1, 1, 10, 10):Resize(point(3, 4))", "(1, 1)-(4, 5)"},
  {"box(1, 1, 10, 10):MoveTo(point(100, 200))", "(100, 200)-(109, 209)"},
  {"box(0, 0, 0, 1, 2, 3):MoveTo(point(10, 10, 10))", "(10, 10, 10)-(11, 12, 13)"},
  {"box(0, 0, 10, 10):AddPoint(point(20, -5))", "(0, -5)-(21, 10)"},
  {"box(0, 0, 0, 0):AddPoint(point(7, 8))", "(7, 8)-(8, 9)"},

  -- scaling per mille
  {"box(0, 0, 10, 20):Scale(500)", "(0, 0)-(5, 10)"},
  {"box(0, 0, 10, 20):Scale(point(2000, 1000, 1000))", "(0, 0)-(20, 20)"},
  {"box(10, 10, 20, 30):Scale(1500, 500)", "(10, 10)-(25, 20)"},
  {"box(0, 0, 0, 10, 10, 10):Scale(1000, 1000, 300)", "(0, 0, 0)-(10, 10, 3)"},
  {"box(0, 0, 0, 10, 10, 10):Scale(2000, 1000)", "(0, 0, 0)-(20, 10, 10)"},
  {"box(0, 0, 0, 10, 10, 10):Scale(point(1000, 1000, 2000))", "(0, 0, 0)-(10, 10, 20)"},
  {"box(5, 5, 0, 0):Scale(2000)", "(5, 5)-(5, 5)"},
  {"box(0, 0, 10, 10):Scale(-500)", "(0, 0)-(-5, -5)"},
  {"box(point(0, 0, 5), point(10, 10)):Scale(1000):minz()", "nil"},

  -- union and intersection
  {"AddRects(box(0, 0, 10, 10), box(5, 5, 20, 20))", "(0, 0)-(20, 20)"},
  {"AddRects(box(0, 0, 0, 0), box(5, 5, 20, 20))", "(5, 5)-(20, 20)"},
  {"AddRects(box(0, 0, 0, 1, 1, 1), box(5, 5, 20, 20))", "(0, 0)-(20, 20)"},
  {"IntersectRects(box(0, 0, 10, 10), box(5, 5, 20, 20))", "(5, 5)-(10, 10)"},
  {"IntersectRects(box(0, 0, 10, 10), box(20, 20, 30, 30))", "(20, 20)-(10, 10)"},
  {"IntersectRects(box(0, 0, 0, 10, 10, 10), box(5, 5, 5, 20, 20, 20))", "(5, 5, 5)-(10, 10, 10)"},
  {"IntersectRects(box(0, 0, 0, 10, 10, 10), box(5, 5, 20, 20))", "(5, 5)-(10, 10)"},

  {"IsBox(box(0, 0, 1, 1))", "true"},
  {"IsBox(point(0, 0))", "false"},
  {"IsBox()", "false"},
  {"IsBox(setmetatable({}, getmetatable(box(0, 0, 1, 1))))", "false"},

  -- containment at the borders: min inclusive, max exclusive
  {"point(0, 0):InBox(box(0, 0, 10, 10))", "true"},
  {"point(9, 9):InBox(box(0, 0, 10, 10))", "true"},
  {"point(10, 5):InBox(box(0, 0, 10, 10))", "false"},
  {"point(5, 10):InBox(box(0, 0, 10, 10))", "false"},
  {"point(-1, 5):InBox(box(0, 0, 10, 10))", "false"},
  {"point(5, 5, 0):InBox(box(0, 0, 0, 10, 10, 10))", "true"},
  {"point(5, 5, 10):InBox(box(0, 0, 0, 10, 10, 10))", "false"},
  {"point(5, 5, -1):InBox(box(0, 0, 0, 10, 10, 10))", "false"},
  {"point(5, 5):InBox(box(point(0, 0, 0), point(10, 10)))", "true"},
  {"point(0, 0):InRect(box(0, 0, 10, 10))", "true"},
  {"point(10, 5):InRect(box(0, 0, 10, 10))", "false"},
  {"point(5, 10):InRect(box(0, 0, 10, 10))", "false"},
  {"point(5, 5, 99):InRect(box(0, 0, 10, 10))", "true"},
  {"point(5, 5):InRect(box(0, 0, 0, 10, 10, 1))", "true"},

  -- every raised message
  {"point(5, 5, 5):InBox(box(0, 0, 10, 10))",
   "error: case:1: bad argument #1 to 'InBox' (3D 'box' expected instead of 2D 'box')"},
  {"point(5, 5):InBox(box(0, 0, 0, 10, 10, 10))",
   "error: case:1: bad argument #1 to 'InBox' (2D 'box' expected instead of 3D 'box')"},
  {"box(0, 0, 1, 1).sizex(point(0, 0))", "error: case:1: bad argument #1 to 'sizex' ('box' expected)"},
  {"(function() local t = {m = box(0, 0, 1, 1).min} return t:m() end)()",
   "error: case:1: calling 'm' on bad self ('box' expected)"},
  {"AddRects(box(0, 0, 1, 1), point(0, 0))", "error: case:1: bad argument #2 to 'AddRects' ('box' expected)"},
  {"IntersectRects(1, box(0, 0, 1, 1))", "error: case:1: bad argument #1 to 'IntersectRects' ('box' expected)"},
  {"box(0, 0, 1, 1) == box(0, 0, 1, 1, 1, 1)", "false"},
}
print("done")
