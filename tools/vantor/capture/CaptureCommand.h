#pragma once

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// vantor capture ...: argv[0] is "capture".
int RunCaptureCommand(int argc, char** argv, const Console& console);
extern const CommandSpec kCaptureCommand;
