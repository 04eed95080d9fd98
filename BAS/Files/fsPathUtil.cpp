/*
 * Splits, shortens and tidies path strings in place or into the caller's strings, without keeping
 * state between calls.
 */
#include "BAS/Files/fsPathUtil.h"

#include <vector>

namespace BAS {

void SplitPath(const std::string& strPath, std::string& strFolder, std::string& strName)
{
    strFolder.clear();
    strName.clear();
    if (strPath.empty())
        return;
    size_t uSlash = strPath.rfind('/');
    if (uSlash == std::string::npos) {
        strName = strPath;
        return;
    }
    // For "a/b/" the folder is "a/b" and the name is empty.
    strFolder = strPath.substr(0, uSlash);
    strName = strPath.substr(uSlash + 1);
}

bool RemoveLastPathComponent(std::string& strPath)
{
    size_t uSeparator = strPath.find_last_of("/\\");
    if (uSeparator == std::string::npos)
        return false;
    // "a/b/" becomes "a/b" and is then cut to "a/". "a/" becomes "a" and answers false, with its
    // separator already gone.
    if (uSeparator + 1 == strPath.size()) {
        strPath.pop_back();
        uSeparator = strPath.find_last_of("/\\");
        if (uSeparator == std::string::npos)
            return false;
    }
    strPath.resize(uSeparator + 1);
    return true;
}

void CollapsePath(std::string& strPath)
{
    // A terminated copy, so looking ahead past the end reads a zero.
    std::vector<char> text(strPath.begin(), strPath.end());
    text.insert(text.end(), 4, '\0');
    size_t r = 0;
    size_t w = 0;
    for (;;) {
        while (text[r] == '/') {
            while (text[r + 1] == '/')
                ++r;
            if (text[r + 1] == '.' && text[r + 2] == '/') {
                r += 2;
            } else if (text[r + 1] == '.' && text[r + 2] == '.' && text[r + 3] == '/') {
                r += 3;
                // Moves the write position back to the previous '/', where the next name
                // overwrites the dropped one. In "a/b/../c" it goes from 3 to 1 and the result is
                // "a/c". At the start there is nothing to drop.
                if (w > 0) {
                    --w;
                    while (w > 0 && text[w] != '/')
                        --w;
                }
            } else {
                break;
            }
        }
        text[w] = text[r];
        if (text[r] == '\0')
            break;
        ++r;
        ++w;
    }
    strPath.assign(text.data(), w);
}

} // namespace BAS
