local obj = {v = 1}
function obj:get(...) return self.v, select('#', ...) end
repeat local x = obj:get() until x
while false do break end
if obj.v == 1 then obj.v = -obj.v elseif not obj then else end
return {obj:get(1, 2)}, #"s" .. 1, a and b or c, 1 <= 2, (f or g)()
