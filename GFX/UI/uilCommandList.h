#pragma once
// The command list and the current drawing state behind the script table
// "UIL". Everything here is guarded by the UI lock (GFX/Scene/gfxUiLock.h);
// the single-value accessors (colour, the flags) load or store one word
// without it.
#include <string>
#include <vector>

#include "GFX/UI/uilCommand.h"

namespace GFX::UIL {

// State.
void SetColor(uint32_t uColor);
uint32_t GetColor();
void SetFont(const std::string& strFont);
std::string GetFont();
// A box whose max.x is -1 clips only at its min.
void SetClipRect(const BAS::Box& box);
BAS::Box GetClipRect();
BAS::Box GetScreenSize();
BAS::Box GetSafeArea();

// Flags.
void Invalidate();
bool IsInvalidated();
void ClearInvalidated();
void InvalidateMinimap();
bool IsMinimapInvalidated();
void ClearMinimapInvalidated();
bool IsVideoQueued();
bool IsDirty();
// Everything is placed and built again at the next draw.
void MarkDirty();
void ClearDirty();

// The default colour, font and clip box, with an empty list and clear flags.
void ResetState();
// Empties the list for a rebuild (and clears the video flag); the caller
// holds the UI lock.
void ClearCommands();
// The caller holds the UI lock while it reads or changes the list.
std::vector<Command>& Commands();

// Queueing; every command keeps the clip box of the moment it was queued.
// Stamps the current clip box on the command, appends it and sets the dirty flag.
void QueueCommand(Command cmd);
void DrawLine(uint32_t uColor, const BAS::Point& p1, const BAS::Point& p2);
void DrawSolidRect(uint32_t uColor, const BAS::Box& box);
void DrawSolidTriangle(uint32_t uColor, const BAS::Point& p1, const BAS::Point& p2, const BAS::Point& p3);
void DrawMinimap(const BAS::Box& box);
void QueueVideoFrame(BinkWrapper* pVideo, const BAS::Box& box);
void QueueTexture(IDirect3DBaseTexture9* pTexture, uint32_t uColor, const BAS::Box& box);
void QueueImage(IDirect3DBaseTexture9* pTexture, const BAS::Box& box);

} // namespace GFX::UIL
