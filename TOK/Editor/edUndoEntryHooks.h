#pragma once
// The scripts keep their own undo state per recorded object: an entry
// number that the engine stores in the record and never reads. These call
// the functions of the global table "editor" that make, copy, free and apply
// entries, protected, with "__pcall_error_handler" as the error handler.
#include <cstdint>

namespace TOK {
class GameObject;
}

namespace EDIT {

// The script's number; what the number reader gives when the call fails.
int32_t CreateUndoEntry(TOK::GameObject& object);
int32_t CopyUndoEntry(int32_t iEntry);
void FreeUndoEntry(int32_t iEntry);
void ApplyUndoEntry(TOK::GameObject& object, int32_t iEntry);

} // namespace EDIT
