-- The utility globals given bad arguments: the reporting ones print their
-- fallback here and send their report with the back-trace to the console
-- (standard error); the ones with the library check raise, shown here by
-- pcall. The cases run in a coroutine of chunks without a file, so the
-- back-traces show no path of the clone.
local cases = [==[
local function show(expression)
  local results = {pcall(assert(loadstring("return " .. expression, "=" .. expression)))}
  local ok = table.remove(results, 1)
  local texts = {}
  for i = 1, #results do texts[i] = tostring(results[i]) end
  print(expression .. (ok and " -> " or " raises ") .. #results .. ": " .. table.concat(texts, ", "))
end

for _, expression in ipairs {
  "sqrt(-1)", "abs('1')", "Min()", "Min(1, '2', 3, {})", "Max(true)", "IsFlagSet(1)", "SetFlag(1, 2, 3)",
  "Clamp(1, nil, 3)", "SyncRand(nil)", "AsyncSetSeed({})", "ConsolePrint({})",
  "GetRGB('x')", "RGB(1, 2)", "InterpolateRGB(1, 2, 3, true)",
  "TestRaySphere(point(0, 0), point(1, 0), point(5, 0))", "RayIntersectsAABB(point(0, 0), point(1, 0), 5)",
  "HermiteSpline(point(0, 0), 1, 2, 3, 4)", "HermiteSpline(1, 2, 3)", "GetLinearInterpolatedPoints()",
  "Translatef()", "Translatef(5)", "Translatef('x', {})", "UseAltLanguage(1)", "IsEntangled(42)", "Entangle()",
  "FileAgeOlderThanDays('x')", "UnobfuscateData(1)", "DumpFsLog(5)",
} do
  show(expression)
end
]==]
coroutine.wrap(assert(loadstring(cases, "=cases")))()
