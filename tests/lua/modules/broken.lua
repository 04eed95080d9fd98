-- A syntax error: loading it fails.
return = 1
