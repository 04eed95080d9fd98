-- The table "DTM" over luarun's texture registry, which has no device: the
-- tuning values and queries, the two reports through print, a texture
-- evicted before it was ever seen, and a bad argument reported without
-- effect. The two DDS files beside this script are 4 x 4 and one level.
local names = {}
for name in pairs(DTM) do names[#names + 1] = name end
table.sort(names)
print(#names, table.concat(names, " "))

print("boost", DTM.GetPriorityBoost())
DTM.SetPriorityBoost(250)
print("boost", DTM.GetPriorityBoost())
DTM.SetPriorityBoost(29)
print("boost", DTM.GetPriorityBoost())

print("levels", DTM.GetSlotLevels())
for _, sizes in ipairs {{64, 64}, {128, 64}, {4, 4096}, {0, 1024}, {-8, 2}} do
  SetVar("DTM.min_size", sizes[1])
  SetVar("DTM.max_size", sizes[2])
  print("levels", sizes[1], sizes[2], DTM.GetSlotLevels())
end

-- Each name is new, so each is registered; the .tga names resolve to the DDS file.
for _, name in ipairs {"dtm_dxt1.dds", "dtm_dxt1.tga", "dtm_dxt5.dds", "dtm_dxt1", "dtm_dxt5.tga", "missing.dds"} do
  DTM.Uncache(name)
end
DTM.Uncache("dtm_dxt1.dds")
DTM.CountFormats()
DTM.TexName(0)
DTM.TexName(5)
print(pcall(DTM.TexName, 6))
print(pcall(DTM.TexName, -1))

-- Bad arguments report to the console and change nothing.
DTM.SetPriorityBoost("much")
print("boost", DTM.GetPriorityBoost())
DTM.UseAsyncReader(false)
for _, mode in ipairs {"size", "acc", "off"} do DTM.SetDebugTextures(mode) end
DTM.SetDecay(90)
DTM.SetReloadDelay(0)
DTM.SetAccurate(false)
DTM.EnableStatsRecord(true)
DTM.SetClampError(true)
DTM.ForceFallbacks(false)
DTM.ForceErrTex(false)
DTM.Flush("ignored", 1)
DTM.Reset()
DTM.Enable(true)
DTM.Enable(false)
print("done")
