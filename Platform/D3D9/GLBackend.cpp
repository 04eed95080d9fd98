#include "Platform/D3D9/D3D9Device.h"

namespace Platform::D3D9 {

CDirect3D9* CreateGLDirect3D(std::string& strWhy)
{
    strWhy = "the GL back end is not built";
    return nullptr;
}

} // namespace Platform::D3D9
