/*
 * Lets Lua scripts query and change the disk through POSIX calls, with each path taken as the
 * first argument. Calls that only succeed or fail hand their result to PushSuccess, which turns a
 * failure into nil and a text built from errno, so nothing may disturb errno between the system
 * call and that point. Attributes are served from one table of names and push functions, used both
 * for a single lookup and for the full listing. A directory listing lives in a userdata that
 * DirNext advances and closes at the end; its finalizer closes a listing the script abandons.
 */
#include "TOK/External/LuaFileSystem/lfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "lauxlib.h"
#include "lua.h"

// The file-system library on the real disk. A failure answers nil and the
// text "path: reason"; script numbers are 32-bit, so larger values (sizes,
// inodes, times after 2038) are held at 2147483647.
namespace {

constexpr const char* kDirType = "lfs.dir";

int PushFailure(lua_State* L, const char* szPath)
{
    // errno is read before the Lua calls, which may allocate memory and so change it.
    int iError = errno;
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", szPath, std::strerror(iError));
    return 2;
}

// Callers make the system call inside the argument list, so errno is still that call's own when
// PushFailure reads it.
int PushSuccess(lua_State* L, bool bDone, const char* szPath)
{
    if (!bDone)
        return PushFailure(L, szPath);
    lua_pushboolean(L, 1);
    return 1;
}

void PushClamped(lua_State* L, intmax_t iValue)
{
    if (iValue > INT32_MAX)
        iValue = INT32_MAX;
    else if (iValue < INT32_MIN)
        iValue = INT32_MIN;
    lua_pushinteger(L, lua_Integer(iValue));
}

void PushUnsigned(lua_State* L, uintmax_t uValue)
{
    // The comparison is made on the unsigned value, because a number above the signed range could
    // turn negative in the cast. An inode of 3000000000 is pushed as 2147483647; one of 5000 goes
    // through unchanged.
    PushClamped(L, uValue > uintmax_t(INT32_MAX) ? intmax_t(INT32_MAX) : intmax_t(uValue));
}

const char* ModeName(mode_t mode)
{
    if (S_ISREG(mode))
        return "file";
    if (S_ISDIR(mode))
        return "directory";
    if (S_ISLNK(mode))
        return "link";
    if (S_ISSOCK(mode))
        return "socket";
    if (S_ISFIFO(mode))
        return "named pipe";
    if (S_ISCHR(mode))
        return "char device";
    if (S_ISBLK(mode))
        return "block device";
    return "other";
}

using AttributePusher = void (*)(lua_State* L, const struct stat& info);

struct Attribute {
    const char* m_szName;
    AttributePusher m_pfnPush;
};

// An entry added here appears in both the single lookup and the full table. The lambdas capture
// nothing, which is what lets them convert to plain function pointers.
const Attribute kAttributes[] = {
    {"dev", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_dev); }},
    {"ino", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_ino); }},
    {"mode", [](lua_State* L, const struct stat& info) { lua_pushstring(L, ModeName(info.st_mode)); }},
    {"nlink", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_nlink); }},
    {"uid", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_uid); }},
    {"gid", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_gid); }},
    {"rdev", [](lua_State* L, const struct stat& info) { PushUnsigned(L, info.st_rdev); }},
    {"access", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_atime); }},
    {"modification", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_mtime); }},
    {"change", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_ctime); }},
    {"size", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_size); }},
    {"blocks", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_blocks); }},
    {"blksize", [](lua_State* L, const struct stat& info) { PushClamped(L, info.st_blksize); }},
};

// attributes(path [, name]): the table of all attributes, or the one named.
int Attributes(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    const char* szName = luaL_optstring(L, 2, nullptr);
    struct stat info;
    // stat follows symbolic links, so the values describe the link's target.
    if (::stat(szPath, &info) != 0)
        return PushFailure(L, szPath);
    if (szName) {
        for (const Attribute& attribute : kAttributes) {
            if (std::strcmp(attribute.m_szName, szName) == 0) {
                attribute.m_pfnPush(L, info);
                return 1;
            }
        }
        // The name is looked up only after stat has succeeded: an unknown name on a missing path
        // answers nil and the reason, while on an existing path it raises an argument error.
        return luaL_argerror(L, 2, "invalid attribute name");
    }
    lua_createtable(L, 0, int(std::size(kAttributes)));
    for (const Attribute& attribute : kAttributes) {
        attribute.m_pfnPush(L, info);
        // The pushed value is on top and the table just below it; lua_setfield pops the value, so
        // the table is on top again for the next attribute.
        lua_setfield(L, -2, attribute.m_szName);
    }
    return 1;
}

struct DirWalk {
    // Null means not opened or already closed; DirNext and CloseDir both test for it.
    DIR* m_pDir;
};

void CloseDir(DirWalk* pWalk)
{
    if (pWalk->m_pDir) {
        ::closedir(pWalk->m_pDir);
        pWalk->m_pDir = nullptr;
    }
}

// The iterator: the next name, nil (and the folder closed) at the end.
int DirNext(lua_State* L)
{
    auto* pWalk = static_cast<DirWalk*>(luaL_checkudata(L, 1, kDirType));
    // A listing that has ended stays ended: calling the iterator again yields no value instead of
    // reading a closed stream.
    if (!pWalk->m_pDir)
        return 0;
    errno = 0;
    if (struct dirent* pEntry = ::readdir(pWalk->m_pDir)) {
        // Lua makes its own copy of the name, which matters because a later readdir may overwrite
        // the entry.
        lua_pushstring(L, pEntry->d_name);
        return 1;
    }
    // Closing here gives the descriptor back when the loop finishes, without waiting for the
    // garbage collector. CloseDir nulls the pointer, so the later finalizer does nothing.
    CloseDir(pWalk);
    return 0;
}

int DirCollect(lua_State* L)
{
    CloseDir(static_cast<DirWalk*>(luaL_checkudata(L, 1, kDirType)));
    return 0;
}

// dir(path): the iterator and its state, for a generic for.
int Dir(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    lua_pushcfunction(L, DirNext);
    auto* pWalk = static_cast<DirWalk*>(lua_newuserdata(L, sizeof(DirWalk)));
    // The pointer must be null before the metatable is attached, since the finalizer also runs on
    // objects whose opendir failed.
    pWalk->m_pDir = nullptr;
    luaL_getmetatable(L, kDirType);
    lua_setmetatable(L, -2);
    // Opened last, when the userdata already has its finalizer, so no later Lua error can leave
    // the stream without an owner.
    pWalk->m_pDir = ::opendir(szPath);
    if (!pWalk->m_pDir)
        return PushFailure(L, szPath);
    return 2;
}

int MakeDir(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    // The process umask removes bits from 0777; with a umask of 022 the folder gets 0755.
    return PushSuccess(L, ::mkdir(szPath, 0777) == 0, szPath);
}

int RemoveDir(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    // rmdir removes only an empty folder; one with entries answers nil and the reason.
    return PushSuccess(L, ::rmdir(szPath) == 0, szPath);
}

int CurrentDir(lua_State* L)
{
    std::string strPath(256, '\0');
    // ERANGE means the buffer is too small, so it doubles and the call is repeated: a path of 300
    // characters fails at 256 bytes and fits at 512. Other errors end the loop.
    while (!::getcwd(strPath.data(), strPath.size())) {
        if (errno != ERANGE)
            return PushFailure(L, ".");
        strPath.resize(strPath.size() * 2);
    }
    // The string is usually longer than the path; passing c_str() stops at the terminator getcwd
    // wrote.
    lua_pushstring(L, strPath.c_str());
    return 1;
}

int ChangeDir(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    // The working directory belongs to the whole process, so this also changes how relative paths
    // resolve outside the script.
    return PushSuccess(L, ::chdir(szPath) == 0, szPath);
}

// touch(path [, atime [, mtime]]): times in seconds, now when left out; the
// modification time follows the access time when only that is given.
int Touch(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    // utimensat takes the access time first and the modification time second.
    struct timespec times[2];
    // With the access time nil, a third argument is ignored and both times become now.
    if (lua_isnoneornil(L, 2)) {
        times[0].tv_sec = times[1].tv_sec = 0;
        times[0].tv_nsec = times[1].tv_nsec = UTIME_NOW;
    } else {
        times[0].tv_sec = luaL_checkinteger(L, 2);
        // touch(p, 100) sets both times to 100, while touch(p, 100, 200) sets access to 100 and
        // modification to 200.
        times[1].tv_sec = luaL_optinteger(L, 3, lua_Integer(times[0].tv_sec));
        times[0].tv_nsec = times[1].tv_nsec = 0;
    }
    return PushSuccess(L, ::utimensat(AT_FDCWD, szPath, times, 0) == 0, szPath);
}

// Locks work on the standard io library's files, which this engine does
// not have: no value is such a file.
int LockFile(lua_State* L)
{
    // luaL_typerror raises a Lua error, so the script gets no return value here.
    return luaL_typerror(L, 1, "FILE*");
}

const luaL_Reg kLfsFunctions[] = {
    {"attributes", Attributes},
    {"chdir", ChangeDir},
    {"currentdir", CurrentDir},
    {"dir", Dir},
    {"lock", LockFile},
    {"mkdir", MakeDir},
    {"rmdir", RemoveDir},
    {"touch", Touch},
    {"unlock", LockFile},
    {nullptr, nullptr},
};

} // namespace

extern "C" int luaopen_lfs(lua_State* L)
{
    // The metatable has to be in the registry before a script can call dir, which fetches it by
    // this name.
    luaL_newmetatable(L, kDirType);
    lua_pushcfunction(L, DirCollect);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    // luaL_register leaves the library table on top of the stack, and that table is the one
    // result.
    luaL_register(L, "lfs", kLfsFunctions);
    return 1;
}
