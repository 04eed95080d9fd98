-- A module that returns nothing: require stores true.
sideEffect = "ran"
