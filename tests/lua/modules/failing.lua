-- Raises while it runs.
error("failing module")
