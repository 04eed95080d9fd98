#pragma once
// The model container, all little-endian, floats IEEE single:
//
//   file       = "VLMC" u32:version(1) types skeletons materials meshes models animations
//   each table = u32:count record*count
//   name       = u32:length byte*length
//   index      = u32, into a table written before the one that refers to it
//   transform  = f32*3:position f32*4:orientation(x y z w) f32*3:scale
//
//   type       = member* end          member = u32:kind name u32:width
//   end        = u32:0 u32:0 u32:0    (kind 0, empty name, width 0)
//   skeleton   = u32:count bone*count
//   bone       = name u32:parent(earlier bone, or 0xFFFFFFFF) transform f32*16:inverse world
//   material   = u32:type(or 0xFFFFFFFF) u32:length byte*length(one object of the type)
//   mesh       = name u32:vertex type u32:vertex count u32:length byte*length
//                u32:count u16*count(indices) u32:count index*count(materials)
//                u32:count name*count(bones)
//   model      = name u32:skeleton u32:count index*count(meshes)
//   animation  = f32:duration(seconds) u32:count group*count
//   group      = name transform:placement u32:count track*count
//   track      = name:bone u32:count key*count
//   key        = f32:time transform
//
// Nothing follows the last table. The reader trusts none of it: every count
// is weighed against the bytes left before anything is allocated for it. It
// refuses the file whole, with the reason: a wrong magic or version, a count
// the bytes left cannot hold, an index out of range, a bone whose parent is
// not an earlier bone, an unknown member kind, a type whose object is larger
// than a signed 32-bit size, vertex bytes other than count x stride, material
// objects other than one object of their type, an index at or past the vertex
// count, a bone binding the model's skeleton lacks, a non-finite float, a
// duration negative or past 32-bit milliseconds, keys out of time order, or
// bytes after the last table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Models/GrannyTypes.h"

namespace ModelFile {

std::unique_ptr<granny_file_info> Read(const uint8_t* pData, size_t size, std::string* pReason);

} // namespace ModelFile
