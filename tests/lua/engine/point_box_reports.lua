-- The reporting point, box and engine-variable functions given bad
-- arguments: each prints its fallback here, and its report with the
-- back-trace goes to the console (standard error). None raises. The cases
-- run in a coroutine of chunks without a file, so the back-traces show no
-- path of the clone.
local cases = [==[
local function show(expression)
  local results = {pcall(assert(loadstring("return " .. expression, "=" .. expression)))}
  assert(table.remove(results, 1), results[1])
  local texts = {}
  for i = 1, #results do texts[i] = tostring(results[i]) end
  print(expression .. " -> " .. #results .. ": " .. table.concat(texts, ", "))
end

P, B = point(1, 2, 3), box(0, 0, 10, 10)

for _, expression in ipairs {
  "P:SetX('a')", "P:SetY()", "P:SetZ(1, 2)", "P:InRect(P)", "P:Scale('x')", "P:Scale(1, 'x')",
  "P:Scale(1, 2, 3, {})", "RotateAxis(P, 90)", "RotateAxis(P, B, 90)", "RotateXYZ(P, 1, 2)",
  "Dot(P, 5)", "Cross(P)", "GetAxisAngle(B, P)",
  "B:size(1)", "B:Offset(B)", "B:Resize()", "B:Scale('x')", "B:Scale(1, nil)", "B:MoveTo(5)",
  "B:AddPoint(7)", "box(1, 2, 3)", "box(1, 2, 3, 4, 5)", "box(P)", "box(P, 5)", "boxdiag(1, 2, 'x', 4)",
  "sizebox(P)",
  "SetVar('no.such.var', 1)", "SetVar(5, 1)", "SetVar('x')", "SetVar('x', 1, 2)", "GetVar('no.such.var')",
  "GetVar(5)", "GetVar()", "TouchVar('no.such.var')", "TouchVar(true)", "EnumVars(1)", "EnumVars()",
} do
  show(expression)
end
]==]
coroutine.wrap(assert(loadstring(cases, "=cases")))()
