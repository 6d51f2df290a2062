// Low-level output to a file descriptor, shared by the stream and terminal devices.
#pragma once

#include <string>

namespace brivel {

// Writes all of text to fd: retries after a signal, waits while a non-blocking descriptor
// is full. Stops quietly when the other side is gone: the output has nowhere to go then.
void writeAllTo(int fd, const std::string& text);

}  // namespace brivel
