/*
 * Folds errno values into the library's failure codes and turns codes into script texts; since its
 * own codes are negative and errno values positive, one int carries both.
 */
#include "TOK/External/LuaSocket/socketError.h"

#include <cerrno>
#include <cstring>

int SocketErrorFromErrno(int iErrno)
{
    switch (iErrno) {
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
        return kSocketClosed;
    case ETIMEDOUT:
        return kSocketTimeout;
    // Other values pass through unchanged: ECONNREFUSED stays itself and later becomes "connection
    // refused" in SocketErrorText.
    default:
        return iErrno;
    }
}

// Fixed texts for the causes scripts test for; strerror for the rest.
const char* SocketErrorText(int iError)
{
    switch (iError) {
    case kSocketTimeout:
        return "timeout";
    case kSocketClosed:
        return "closed";
    case kSocketHostNotFound:
        return "host not found";
    case EADDRINUSE:
        return "address already in use";
    case EADDRNOTAVAIL:
        return "address not available";
    case ECONNREFUSED:
        return "connection refused";
    case EACCES:
        return "permission denied";
    case EISCONN:
        return "already connected";
    case ENOTCONN:
        return "not connected";
    default:
        return std::strerror(iError);
    }
}
