/*
 * Formats a failure message into a per-thread buffer and passes it to the log. Each report
 * overwrites the thread's previous text, so a pointer from GetDXErrorText shows the newest
 * message.
 */
#include "GFX/Device/reDXError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "GFX/Device/reLogCategories.h"
#include "Platform/D3D9/D3D9Device.h"

namespace GFX {

namespace {

thread_local char t_szText[kDXErrorTextSize];

void FormatInto(const char* szFormat, va_list args) { std::vsnprintf(t_szText, sizeof t_szText, szFormat, args); }

const char* const kUnspecifiedError =
    "[[TOK_1650][Unspecified DirectX9 Error.\n\nYou need a supported 3D hardware accelerator with a recent "
    "driver to play this game.\nSee README.TXT file for list of supported chipsets.][]]";

} // namespace

void ReportDXError(HRESULT hr, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    FormatInto(szFormat, args);
    va_end(args);
    if (hr != 0) {
        // Formatting always leaves a terminator, so at least one byte remains; a full buffer just
        // loses the result's name.
        const size_t uUsed = std::strlen(t_szText);
        std::snprintf(t_szText + uUsed, sizeof t_szText - uUsed, " '%s'.\n",
                      Platform::D3D9::ResultName(hr).c_str());
    }
    // Passed as an argument, not as the format, so a percent sign in the message is printed as it
    // is.
    BAS_LOG_ERROR(g_catDX9, "%s", t_szText);
}

void FatalDXError(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    FormatInto(szFormat, args);
    va_end(args);
    // The critical error's text says nothing of the cause, so the log does.
    BAS_LOG_ERROR(g_catGFX, "%s", t_szText);
    if (g_catGFX.m_bEnabled) BAS::FatalError("%s", kUnspecifiedError);
}

const char* GetDXErrorText() { return t_szText; }

} // namespace GFX
