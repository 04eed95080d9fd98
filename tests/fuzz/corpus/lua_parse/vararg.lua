local function f(a, ...) return a and f(...) or #{...} end
return f(1, 2, 3)
