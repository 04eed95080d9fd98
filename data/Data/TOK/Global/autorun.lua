-- The engine's first script: runs once every library is registered, before
-- the base classes load.

-- The engine hands every text id shown to the player to this function. The
-- sample ships no translations, so a text id "[[id][default][context]]"
-- shows its default text.
function TranslateText(id)
	local default = string.match(id, "^%[%[[^%]]*%]%[(.-)%]%[.-%]%]$")
	return default or id
end
