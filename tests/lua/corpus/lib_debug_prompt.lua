-- debug.debug runs each line of standard input until "cont", reporting errors on standard error.
x = 1
debug.debug()
print("after", x)
