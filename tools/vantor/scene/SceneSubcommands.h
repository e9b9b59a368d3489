#pragma once

#include <span>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// vantor scene dump|from-obj|render ...: argv[0] is "scene".
int RunSceneCommand(int argc, char** argv, const Console& console);
// The subcommands' tables, in the order their usage lists them.
std::span<const CommandSpec* const> SceneCommandSpecs();
extern const CommandSpec kSceneDumpCommand;
extern const CommandSpec kSceneFromObjCommand;
extern const CommandSpec kSceneRenderCommand;

// The subcommands of `vantor scene`, each given the arguments from its own name on.
int RunSceneDump(int argc, char** argv, const Console& console);
int RunSceneFromObj(int argc, char** argv, const Console& console);
int RunSceneRender(int argc, char** argv, const Console& console);
