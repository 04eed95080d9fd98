/*
 * Runs the options start-up, saving and script functions against a temporary folder, a fake window
 * system and a real Lua state. A test stores an options.ini and a render configuration script,
 * calls TOK::InitOptions, and then compares three things: the presets in memory, the file written
 * back, and the globals in which the script kept what it was given. Presets, configuration,
 * adapter and mode flags are shared by the whole process, so TearDown and the loops over cases
 * reset what they changed.
 */
#include "TOK/App/appOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TOK/App/appDisplayAdapter.h"
#include "TOK/App/appDisplayModes.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptionsFile.h"
#include "TOK/App/appOptionsLib.h"
#include "TOK/Script/luaState.h"
#include "lauxlib.h"
#include "tests/TOK/App/OptionsFolder.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/LogCapture.h"

namespace {

// Four presets ending in "Auto"; each has a Quality named after it and
// Shadows as a number; ChooseResolution answers 1280 x 1024; what the
// program hands over is kept in globals.
constexpr const char* kScript = R"(
function GetDetailPresets() return {"Low", "Medium", "High", "Auto"} end
function ChooseRenderConfig(name, facts)
  facts_seen = facts
  return {Quality = name, Shadows = #name, [7] = "skipped", Bad = {}}
end
function ChooseResolution(modes, facts)
  modes_seen = modes
  return 1280, 1024, 32, 75
end
function ApplyRenderConfig(t) applied = t end
)";

// Stands in for a graphics adapter with fixed answers. Its signature 0x1234 is the 4660 that the
// tests store as the device ID, and the low halves of the two shader versions, 0x300 and 0x200,
// reach the script as 768 and 512.
struct FakeAdapter : TOK::IDisplayAdapter {
    bool Probe(TOK::AdapterFacts& facts) override
    {
        facts = {"Test Adapter", 0x10300, 0x0200};
        return true;
    }
    uint32_t GetHardwareSignature() override { return 0x1234; }
    int32_t QueryDisplayMemory() override { return 512; }
};

// Prepares what InitOptions reads: configuration, Lua state, display modes and script file. The
// script is only written here; InitOptions runs it, so a test can still replace or remove it
// first.
class Options : public OptionsFolder {
protected:
    void SetUp() override
    {
        OptionsFolder::SetUp();
        MakeFile("config.ini", "[Engine]\nLuaMemory=8\n");
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = L = OpenLua();
        TOK::RegisterOptionsLib(L);
        m_window.m_modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 75}, {1600, 1200, 32, 60}};
        m_window.m_current = {1600, 1200, 32, 60};
        SetScript(kScript);
    }

    void TearDown() override
    {
        DoneLua();
        g_Config = nullptr;
        TOK::ResetOptions();
        // A test's adapter is a local variable, so the pointer to it must not be left for the next
        // test.
        TOK::SetDisplayAdapter(nullptr);
        g_bSafeMode = false;
        g_bDeveloper = false;
        OptionsFolder::TearDown();
    }

    static void SetScript(const std::string& strScript) { MakeFile("data/game/autorenderconfig.lua", strScript); }
    static void Store(const std::string& strIni) { MakeFile("AppData/options.ini", strIni); }
    // Loads through the program's own reader, so the checks work on the packed file of a normal
    // save as well as on plain text.
    static BAS::RCPtr<BAS::IIni> Stored() { return TOK::LoadOptionsIni(); }
    static std::string StoredValue(const char* szSection, const char* szKey)
    {
        BAS::RCPtr<BAS::IIni> pIni = Stored();
        const char* szValue = pIni->Get(szSection, szKey);
        // A missing key comes back as null, from which a string must not be built. The text is
        // copied before pIni goes and could take it along.
        return szValue ? szValue : "(none)";
    }
    static std::string EngineMode()
    {
        BAS::RCPtr<BAS::IIni> pIni = Stored();
        // Only Width decides whether a mode is stored. Other missing keys read as 0, which is why
        // a file with just a size gives 1024x768x0@0.
        if (!pIni->HasKey("Engine", "Width"))
            return "(none)";
        return std::to_string(pIni->GetInt("Engine", "Width")) + "x" + std::to_string(pIni->GetInt("Engine", "Height")) +
               "x" + std::to_string(pIni->GetInt("Engine", "ColorBits")) + "@" +
               std::to_string(pIni->GetInt("Engine", "Frequency"));
    }
    static std::string PresetNames()
    {
        std::string strNames;
        // Each name is followed by a space, the last one too, so the expected strings end in one.
        for (const TOK::DetailPreset& preset : TOK::GetDetailPresets())
            strNames += preset.at("Details") + " ";
        return strNames;
    }
    static TOK::DetailPreset Preset(const char* szName)
    {
        // The index is used unchecked, so the name has to belong to an existing preset.
        return TOK::GetDetailPresets()[TOK::FindDetailPreset(szName)];
    }

    void Run(const std::string& strScript) { ASSERT_EQ(luaL_dostring(L, strScript.c_str()), 0) << lua_tostring(L, -1); }
    std::string Global(const std::string& strExpression)
    {
        // tostring turns nil and numbers into text, so a missing value compares as "nil".
        Run("result_text = tostring(" + strExpression + ")");
        lua_getglobal(L, "result_text");
        std::string strValue = lua_tostring(L, -1);
        lua_pop(L, 1);
        return strValue;
    }

    FakeWindowSystem m_window;
    lua_State* L = nullptr;
};

// What is left of the script's table for "Auto": Details is added, the number 4 becomes text, and
// the entry with a numeric key and the one holding a table are dropped.
const TOK::DetailPreset kAuto = {{"Details", "Auto"}, {"Quality", "Auto"}, {"Shadows", "4"}};

TEST_F(Options, FirstStartStoresTheMachineTheChosenModeAndAuto)
{
    TOK::InitOptions();
    EXPECT_EQ(PresetNames(), "Low Medium High Auto Custom ");
    EXPECT_EQ(Preset("Auto"), kAuto);
    // Custom is appended after the script's presets as a copy of Auto under its own name.
    EXPECT_EQ(Preset("Custom"), (TOK::DetailPreset{{"Details", "Custom"}, {"Quality", "Auto"}, {"Shadows", "4"}}));
    // The file gets Auto, but the index in memory remains 0 on this first start. Lua counts from 1
    // and so sees 1.
    EXPECT_EQ(TOK::GetCurDetailsIdx(), 0);
    EXPECT_EQ(Global("options.GetCurDetailsIdx()"), "1");
    EXPECT_EQ(EngineMode(), "1280x1024x32@75");
    EXPECT_EQ(StoredValue("Options", "Details"), "Auto");
    EXPECT_EQ(StoredValue("Options", "Quality"), "Auto");
    // With no adapter set, the machine is stored as -1. Other tests use that ID to stand for the
    // same machine.
    EXPECT_EQ(StoredValue("Device", "ID"), "-1");
    EXPECT_EQ(Global("#modes_seen .. ' ' .. modes_seen[1].width .. ' ' .. modes_seen[3].refresh_rates[1]"), "3 1024 60");
    EXPECT_EQ(Global("facts_seen.gpu .. facts_seen.vertexshader .. facts_seen.desktop_x .. facts_seen.desktop_hz"),
              "0160060");
    EXPECT_EQ(Global("#options.GetDetails() .. options.GetDetails()[5].Quality"), "5Auto");
}

TEST_F(Options, StoredChoiceOnTheSameMachine)
{
    struct Case {
        const char* szDetails;
        int32_t iIndex;
        const char* szCustomQuality;
    };
    // Names are found in any case, so "high" is preset 2, but only the exact "Custom" fills the
    // Custom preset from the stored fields; "custom" selects it and leaves Auto's values. An
    // unknown name falls back to index 0. The stored text is left as it was in each case.
    for (const Case& c : {Case{"high", 2, "Auto"}, Case{"Custom", 4, "Mine"}, Case{"custom", 4, "Auto"},
                          Case{"Unknown", 0, "Auto"}}) {
        // Presets and index outlive a case, so they are cleared before the next file is read.
        TOK::ResetOptions();
        Store(std::string("[Device]\nID=-1\n[Engine]\nWidth=1024\nHeight=768\n[Options]\nDetails=") + c.szDetails +
              "\nQuality=Mine\n");
        TOK::InitOptions();
        EXPECT_EQ(TOK::GetCurDetailsIdx(), c.iIndex) << c.szDetails;
        EXPECT_EQ(Preset("Custom").at("Quality"), c.szCustomQuality) << c.szDetails;
        EXPECT_EQ(Preset("Custom").at("Details"), "Custom");
        EXPECT_EQ(StoredValue("Options", "Details"), c.szDetails);
        EXPECT_EQ(EngineMode(), "1024x768x0@0") << c.szDetails;
    }
}

TEST_F(Options, AnotherMachineChoosesAnewButKeepsTheCurrentIndex)
{
    // ID 77 differs from the -1 found without an adapter, so mode and options are chosen anew. The
    // index was still taken from the stored High, hence 2 in memory beside Auto in the file.
    Store("[Device]\nID=77\n[Options]\nDetails=High\nQuality=Mine\n");
    TOK::InitOptions();
    EXPECT_EQ(TOK::GetCurDetailsIdx(), 2);
    EXPECT_EQ(StoredValue("Options", "Details"), "Auto");
    EXPECT_EQ(StoredValue("Options", "Quality"), "Auto");
    EXPECT_EQ(StoredValue("Device", "ID"), "-1");
    EXPECT_EQ(EngineMode(), "1280x1024x32@75");
}

TEST_F(Options, SafeModeTakesLowAndTheSafeModeButKeepsTheStoredChoice)
{
    g_bSafeMode = true;
    Store("[Device]\nID=-1\n[Options]\nDetails=High\nQuality=High\nExtra=1\n");
    TOK::InitOptions();
    EXPECT_EQ(TOK::GetCurDetailsIdx(), 0);
    EXPECT_EQ(StoredValue("Options", "Details"), "High");
    // The script would answer 1280 x 1024; in this mode its choice is not used.
    EXPECT_EQ(EngineMode(), "1024x768x32@60");
    EXPECT_EQ(Global("facts_seen.videomem"), "128");
    TOK::ApplyRenderConfig();
    // Values of the Low preset replace the stored ones of the same name, and Extra passes through.
    // Shadows is in the preset but was not stored, so it is not handed over.
    EXPECT_EQ(Global("applied.Details .. applied.Quality .. applied.Extra"), "LowLow1");
    EXPECT_EQ(Global("applied.Shadows"), "nil");
}

TEST_F(Options, DeveloperModeLeavesModeAndChoiceAlone)
{
    g_bDeveloper = true;
    // The machine differs, which would normally store a mode and a preset; here only the new ID is
    // written.
    Store("[Device]\nID=5\n");
    TOK::InitOptions();
    EXPECT_EQ(EngineMode(), "(none)");
    EXPECT_EQ(StoredValue("Options", "Details"), "(none)");
    EXPECT_EQ(StoredValue("Device", "ID"), "-1");
}

TEST_F(Options, ScriptVariants)
{
    struct Case {
        const char* szWhat;
        std::string strScript;
        std::string strNames;
        std::string strEngine;
        std::string strStoredDetails;
    };
    const std::string strApply = "function ApplyRenderConfig(t) end\n";
    // The cases cover the fallbacks. Without an Auto preset the first one is stored, and with no
    // presets at all Custom is. A Details field returned by the script renames its preset, and the
    // number 2 serves as a name. If ChooseResolution is absent, fails or gives a zero width, the
    // mode becomes 1600x1200x32@60, the last in the list and also the desktop's.
    const Case cases[] = {
        {"no Auto", "function GetDetailPresets() return {'Low', 'High'} end\n"
                    "function ChooseRenderConfig(name) return {Quality = name} end\n"
                    "function ChooseResolution() return 1024, 768, 32, 60 end\n",
         "Low High Custom ", "1024x768x32@60", "Low"},
        {"renaming and numbers", "function GetDetailPresets() return {'A', 2} end\n"
                                 "function ChooseRenderConfig(name) return {Details = 'X' .. name} end\n"
                                 "function ChooseResolution() return 1024, 768, 32, 60 end\n",
         "XA X2 Custom ", "1024x768x32@60", "XA"},
        {"raising presets", "function GetDetailPresets() error('no presets') end\n", "Custom ", "1600x1200x32@60",
         "Custom"},
        {"failing ChooseResolution", std::string(kScript) + "function ChooseResolution() error('no mode') end\n",
         "Low Medium High Auto Custom ", "1600x1200x32@60", "Auto"},
        {"no size", std::string(kScript) + "function ChooseResolution() return 0, 768 end\n",
         "Low Medium High Auto Custom ", "1600x1200x32@60", "Auto"},
    };
    for (const Case& c : cases) {
        TOK::ResetOptions();
        std::filesystem::remove("AppData/options.ini");
        // All cases share one Lua state, so functions left by the previous script are cleared
        // first. In the cases built on kScript the later ChooseResolution replaces the earlier
        // one.
        SetScript("GetDetailPresets, ChooseRenderConfig, ChooseResolution = nil\n" + c.strScript + strApply);
        const int iTop = lua_gettop(L);
        TOK::InitOptions();
        EXPECT_EQ(PresetNames(), c.strNames) << c.szWhat;
        EXPECT_EQ(EngineMode(), c.strEngine) << c.szWhat;
        EXPECT_EQ(StoredValue("Options", "Details"), c.strStoredDetails) << c.szWhat;
        // Failing scripts must not leave their error message or results on the Lua stack.
        EXPECT_EQ(lua_gettop(L), iTop) << c.szWhat;
    }
}

TEST_F(Options, MissingScriptIsLoggedAndLeavesOnlyCustom)
{
    std::filesystem::remove("data/game/autorenderconfig.lua");
    LogCapture log;
    TOK::InitOptions();
    EXPECT_EQ(PresetNames(), "Custom ");
    EXPECT_FALSE(log.Take("AutoRenderConfig.lua").empty());
}

TEST_F(Options, NoModesStoresNoMode)
{
    // The desktop mode is still set, but it is not used when the list is empty and the script
    // gives no answer.
    m_window.m_modes.clear();
    SetScript(std::string(kScript) + "function ChooseResolution() end\n");
    TOK::InitOptions();
    EXPECT_EQ(EngineMode(), "(none)");
    Run("options.Save()");
    EXPECT_EQ(EngineMode(), "(none)");
}

TEST_F(Options, SaveStoresTheCurrentPresetItsModeAndTheGameFields)
{
    TOK::InitOptions();
    // ResolutionX and ResolutionY in this spelling become the engine mode, even as text with a
    // leading space. The lower-case resolutionx is an ordinary option, which a lookup of
    // ResolutionX then finds, as keys ignore case. The text '0x1F' is read as hexadecimal, 31.
    Run("options.autosave = true options.invwheel = '0x1F'\n"
        "options.SetDetails(3, {ResolutionX = '1280', ResolutionY = ' 1024', resolutionx = 'kept', Shadows = 9})\n"
        "options.Save()");
    EXPECT_EQ(TOK::GetCurDetailsIdx(), 2);
    EXPECT_EQ(StoredValue("Options", "Details"), "High");
    EXPECT_EQ(StoredValue("Options", "Shadows"), "9");
    EXPECT_EQ(StoredValue("Options", "ResolutionX"), "kept");
    EXPECT_EQ(Stored()->GetInt("Game", "InvertMouseWheel"), 31);
    EXPECT_EQ(EngineMode(), "1280x1024x0@0");
    // Saving also hands the options to the script.
    EXPECT_EQ(Global("applied.Shadows"), "9");
    EXPECT_EQ(ReadHostFile("AppData/options.ini").substr(0, 4), "LZSS");
    EXPECT_EQ(Global("options.GetConfigKey('Game', 'AutoSave')"), "1");
    EXPECT_EQ(Global("options.GetConfigKey('Game', 'InvertMouseWheel')"), "31");
    // GetConfigKey reads numbers, so the text High gives 0.
    EXPECT_EQ(Global("options.GetConfigKey('Options', 'Details')"), "0");

    // A preset without a resolution gets the fallback mode, which replaces the earlier 1280 x
    // 1024.
    Run("options.SetDetails(1, {}) options.Save()");
    EXPECT_EQ(EngineMode(), "1600x1200x32@60");
}

TEST_F(Options, DeveloperSaveIsPlainText)
{
    TOK::InitOptions();
    // Set after InitOptions, so the start-up ran in the normal way and only the save differs.
    g_bDeveloper = true;
    Run("options.Save()");
    EXPECT_EQ(ReadHostFile("AppData/options.ini").substr(0, 9), "[Device]\r");
}

TEST_F(Options, SetDetailsRefusesWhatItCannotUse)
{
    TOK::InitOptions();
    // Lua counts the five presets from 1, so 0 and 6 lie just outside. The index has to be a real
    // number, as '2' is refused, and the second argument a table.
    for (const char* szCall : {"options.SetDetails(0, {})", "options.SetDetails(6, {})", "options.SetDetails(2, 'x')",
                               "options.SetDetails('2', {})", "options.SetDetails(2)"}) {
        Run(szCall);
        EXPECT_EQ(TOK::GetCurDetailsIdx(), 0) << szCall;
    }
    // Entries with a table as key or value are skipped. Mode is taken into the preset, making four
    // fields with Details, Quality and Shadows, but its value with a semicolon is not written to
    // the file.
    Run("options.SetDetails(2, {[{}] = 'x', Bad = {}, Mode = 'a;b'}) options.Save()");
    EXPECT_EQ(Preset("Medium").size(), 4u);
    EXPECT_EQ(StoredValue("Options", "Mode"), "(none)");
    EXPECT_EQ(StoredValue("Options", "Details"), "Medium");
}

TEST_F(Options, AdapterFactsAndTheStoredMachine)
{
    FakeAdapter adapter;
    TOK::SetDisplayAdapter(&adapter);
    // The stored ID equals the adapter's signature, so the stored 64 MB and processor values are
    // believed and the adapter's 512 is not used. No mode is chosen for a known machine, even when
    // none is stored.
    Store("[Device]\nID=4660\nVideoMem=64\nCPUMHz=1000\nCPUName=Old\n[Options]\nDetails=Low\n");
    TOK::InitOptions();
    EXPECT_EQ(Global("facts_seen.gpu .. ' ' .. facts_seen.vertexshader .. ' ' .. facts_seen.pixelshader .. ' ' .. "
                     "facts_seen.videomem .. ' ' .. facts_seen.cpuMhz .. ' ' .. facts_seen.cpuName"),
              "Test Adapter 768 512 64 1000 Old");
    EXPECT_EQ(EngineMode(), "(none)");
    EXPECT_EQ(StoredValue("Options", "Details"), "Low");

    TOK::ResetOptions();
    // With another ID the memory is asked from the adapter, and the answer is stored with the new
    // signature.
    Store("[Device]\nID=1\n");
    TOK::InitOptions();
    EXPECT_EQ(Global("facts_seen.videomem"), "512");
    EXPECT_EQ(StoredValue("Device", "ID"), "4660");
    EXPECT_EQ(StoredValue("Device", "VideoMem"), "512");
}

TEST_F(Options, ApplyRenderConfigHandsTheStoredOptionsAndRenderPath)
{
    // Before InitOptions nothing reaches the script.
    TOK::ApplyRenderConfig();
    EXPECT_EQ(Global("applied"), "nil");
    Store("[Device]\nID=-1\n[Engine]\nRenderPath=Forward\n[Options]\nDetails=High\nQuality=Mine\n");
    TOK::InitOptions();
    TOK::ApplyRenderConfig();
    // RenderPath comes from the Engine section and is added to the stored options.
    EXPECT_EQ(Global("applied.Details .. applied.Quality .. applied.RenderPath"), "HighMineForward");
    Run("function ApplyRenderConfig() error('broken') end");
    const int iTop = lua_gettop(L);
    TOK::ApplyRenderConfig();
    EXPECT_EQ(lua_gettop(L), iTop);
}

} // namespace
