#pragma once
// The failures a socket call answers: "timeout", "closed" or the cause.

// Negative codes of our own beside the positive errno values.
inline constexpr int kSocketTimeout = -1;
inline constexpr int kSocketClosed = -2;
inline constexpr int kSocketHostNotFound = -3;

// The code of an errno value: a peer that went away counts as closed.
int SocketErrorFromErrno(int iErrno);
// The script's text of a code other than 0.
const char* SocketErrorText(int iError);
