#pragma once
// Removes a host folder and everything below it, depth first. A symbolic
// link inside is removed itself, never followed, so nothing outside the
// folder is touched; a link given as the folder is removed alone.
namespace Platform {

// False, with errno set, when anything could not be removed; a path that
// is not there is already removed.
bool RemoveTree(const char* szHostPath);

} // namespace Platform
