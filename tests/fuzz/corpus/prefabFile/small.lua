function Prefab(t)
    t.HeightGrid = {
        width = 2,
        height = 1,
        data = "AQIEAA=="
    }
    t.HeightGridVisible = {
        width = 2,
        height = 1,
        data = "AQIFAA=="
    }
    t.TextureGrid = {
        width = 1,
        height = 0,
        data = ""
    }
    t.Objects = {
        { class = "Wall", position = point(200, 100, 0), orientation = { point(0, 0, 4000), 0 }, scale = 100 }
    }
end
