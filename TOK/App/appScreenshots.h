#pragma once
// The game's screenshots: a request into a named file, or into the first
// free numbered file of the player's pictures, carried out by the render
// engine at a later frame.
#include <string>

namespace TOK {

// Answers whether the image will include the 2-D interface; without a
// render engine nothing is requested and the answer is false.
bool RequestScreenshot(const std::string& strFile);

// "MyDocuments/shotNNNN.jpg" for the first NNNN from 0000 to 8999 that does
// not exist yet; empty when all do.
std::string FirstFreeScreenshotName();

// Requests a screenshot under the first free name; nothing when there is none.
void MakeScreenshotFileName();

} // namespace TOK
