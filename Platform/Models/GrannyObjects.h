#pragma once
// Objects described by type definitions: their size, and copying one object
// into another type member by member.
#include <cstdint>

#include "Platform/Models/GrannyTypes.h"

// The bytes of one member element of the kind; 0 for the end member and unknown kinds.
uint32_t MemberElementSize(granny_member_type type);

// The bytes of one object of the type, up to its end member, without overflow.
uint64_t ObjectSize(const granny_data_type_definition* pType);

// The bytes of one object of the type. Types come from files the reader
// accepted, whose object sizes fit.
granny_int32 GrannyGetTotalObjectSize(const granny_data_type_definition* pType);

// Fills the destination object member by member from the source member of
// the same name (case ignored): elements convert between kinds, floats are
// truncated towards zero (and saturate) when stored as integers, normalised
// bytes stand for 0..1. Members or elements the source lacks become 0.
void GrannyConvertSingleObject(const granny_data_type_definition* pSourceType, const void* pSource,
                               const granny_data_type_definition* pDestType, void* pDest);
