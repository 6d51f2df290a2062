// The line editor's memory of the previous entry, for the scripted console sessions of
// brivel::testing, which start every session as a process starts.
//
// Programs never need it; this header is not installed.
#pragma once

namespace brivel {
namespace line_editor_detail {

// Empties the previous entry, so that Right arrow recalls nothing until the next entry.
void forgetPreviousEntry();

}  // namespace line_editor_detail
}  // namespace brivel
