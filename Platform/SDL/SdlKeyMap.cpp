#include "Platform/SDL/SdlKeyMap.h"

#include <array>
#include <utility>

namespace Platform {
namespace {

struct KeyPair {
    SDL_Scancode m_scancode;
    int32_t m_iVirtualKey;
};

// Keys whose code is not a run of letters, digits or function keys.
constexpr KeyPair kSingleKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_ESCAPE, 0x1B},      {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09},          {SDL_SCANCODE_SPACE, 0x20},       {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC},    {SDL_SCANCODE_NONUSHASH, 0xDC},   {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_GRAVE, 0xC0},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},       {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_SCROLLLOCK, 0x91},  {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D},       {SDL_SCANCODE_HOME, 0x24},        {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_END, 0x23},         {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_LEFT, 0x25},        {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_MINUS, 0x6D},    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_ENTER, 0x0D},     {SDL_SCANCODE_KP_PERIOD, 0x6E},   {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_EXECUTE, 0x2B},
    {SDL_SCANCODE_HELP, 0x2F},         {SDL_SCANCODE_SELECT, 0x29},      {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_KP_COMMA, 0x6C},     {SDL_SCANCODE_LCTRL, 0x11},       {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},      {SDL_SCANCODE_LALT, 0x12},
    {SDL_SCANCODE_RALT, 0x12},         {SDL_SCANCODE_LGUI, 0x5B},        {SDL_SCANCODE_RGUI, 0x5C},
};

// The sided codes that key-state queries answer besides the plain ones.
constexpr KeyPair kSidedKeys[] = {
    {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_LCTRL, 0xA2},
    {SDL_SCANCODE_RCTRL, 0xA3},  {SDL_SCANCODE_LALT, 0xA4},   {SDL_SCANCODE_RALT, 0xA5},
};

std::array<int32_t, SDL_NUM_SCANCODES> BuildTable()
{
    std::array<int32_t, SDL_NUM_SCANCODES> table{};
    for (int i = 0; i < 26; ++i)
        table[SDL_SCANCODE_A + i] = 0x41 + i;
    for (int i = 0; i < 9; ++i) {
        table[SDL_SCANCODE_1 + i] = 0x31 + i;
        table[SDL_SCANCODE_KP_1 + i] = 0x61 + i;
    }
    table[SDL_SCANCODE_0] = 0x30;
    for (int i = 0; i < 12; ++i) {
        table[SDL_SCANCODE_F1 + i] = 0x70 + i;
        table[SDL_SCANCODE_F13 + i] = 0x7C + i;
    }
    for (const KeyPair& pair : kSingleKeys)
        table[pair.m_scancode] = pair.m_iVirtualKey;
    return table;
}

const std::array<int32_t, SDL_NUM_SCANCODES>& Table()
{
    static const auto table = BuildTable();
    return table;
}

} // namespace

int32_t VirtualKeyFromScancode(SDL_Scancode scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return Table()[scancode];
}

std::vector<SDL_Scancode> ScancodesOfVirtualKey(int32_t iVirtualKey)
{
    std::vector<SDL_Scancode> result;
    for (const KeyPair& pair : kSidedKeys) {
        if (pair.m_iVirtualKey == iVirtualKey)
            result.push_back(pair.m_scancode);
    }
    if (!result.empty())
        return result;
    const auto& table = Table();
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        if (table[i] == iVirtualKey)
            result.push_back(static_cast<SDL_Scancode>(i));
    }
    return result;
}

} // namespace Platform
