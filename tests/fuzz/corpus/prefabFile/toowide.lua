function Prefab(t) t.HeightGrid = { width = 3000, height = 1, data = "" } end
