-- The machine's render configuration. The program asks for the names of the
-- detail presets, for each preset's settings on this machine, for a display
-- mode on a new machine, and hands the chosen settings back for applying.
-- It runs before the engine's libraries exist: only ApplyRenderConfig, called
-- once the render engine starts, may set engine variables.

-- How far away objects fade out, in metres: the one detail setting the
-- engine has so far.
local kFadeCullRadius = { Low = 60, Medium = 90, High = 140 }

function GetDetailPresets()
	return { "Low", "Medium", "High", "Auto" }
end

-- A machine whose display memory is unknown (0) counts as a middle one.
local function PresetForMachine(facts)
	if facts.videomem == 0 then return "Medium" end
	if facts.videomem >= 512 and facts.cpuMhz >= 2000 then return "High" end
	if facts.videomem >= 256 then return "Medium" end
	return "Low"
end

function ChooseRenderConfig(name, facts)
	local preset = name == "Auto" and PresetForMachine(facts) or name
	return { FadeCullRadius = kFadeCullRadius[preset] or kFadeCullRadius.Medium }
end

-- The desktop's size when the list has it, else the largest 32-bit mode;
-- with no mode at all nothing is chosen and the program keeps the desktop's.
function ChooseResolution(modes, facts)
	local best
	for _, mode in ipairs(modes) do
		if mode.width == facts.desktop_x and mode.height == facts.desktop_y and mode.bits == 32 then
			best = mode
			break
		end
		if mode.bits == 32 and (not best or mode.width * mode.height > best.width * best.height) then
			best = mode
		end
	end
	best = best or modes[#modes]
	if not best then return end
	local rates = best.refresh_rates
	return best.width, best.height, best.bits, rates[#rates] or 60
end

function ApplyRenderConfig(options)
	local radius = tonumber(options.FadeCullRadius)
	if radius and SetVar then
		SetVar("const.FadeCullRadius", radius)
	end
end
