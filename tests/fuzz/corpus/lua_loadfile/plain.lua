return function(a, ...) return select("#", ...) + a end
