#pragma once
// The one skybox prefetch of the process: scripts start it, the texture
// manager's step loads the three textures of its name and finishes it. The
// pending count changes only atomically, since the step runs on the render
// side; the name is written only while nothing is pending and read only
// while something is, so the count's ordering hands it over.
#include <string>

namespace TOK {

// Ignored while a prefetch is pending.
void StartSkyboxPrefetch(const std::string& strName);
bool IsSkyboxFetched();
// The name of the pending prefetch; meaningful only while one is pending.
const std::string& GetSkyboxPrefetchName();
void FinishSkyboxPrefetch();
// Nothing pending (tests).
void ResetSkyboxPrefetch();

} // namespace TOK
