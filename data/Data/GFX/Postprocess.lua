-- The sample post-processing chain, off by default. To see the scene in
-- negative: gfx.EnablePostprocess = 1 and gfx.Postprocess = "Data/GFX/Postprocess.lua".
pp_effect = {
  {
    renderpath = "GPU_DX9",
    registers = {},
    stages = {
      { output = "#screen", inputs = { "#scene" } },
      { output = "" },
    },
    fxfile = "GFX/PostInvert.fx",
  },
}
