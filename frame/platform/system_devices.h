// The devices of a real process: the terminal device when stdin and stdout are terminals
// (and raw mode could be set), the stream device otherwise.
#pragma once

#include <memory>

#include "frame/platform/console_device.h"

namespace brivel {

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice();

}  // namespace brivel
