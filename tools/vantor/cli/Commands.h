#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"

// The subcommands of vantor. Each takes the arguments from its own name on
// (argv[0] is the command's name) and returns the process exit code.
int RunTextureCommand(int argc, char** argv, const Console& console);
int RunImageCommand(int argc, char** argv, const Console& console);
int RunSceneCommand(int argc, char** argv, const Console& console);
int RunBenchCommand(int argc, char** argv, const Console& console);
int RunCaptureCommand(int argc, char** argv, const Console& console);
int RunPlayCommand(int argc, char** argv, const Console& console);
int RunCompletionCommand(int argc, char** argv, const Console& console);
int RunManualCommand(int argc, char** argv, const Console& console);
int RunDisplayCommand(int argc, char** argv, const Console& console);

// The tables of the commands' command lines (CommandSpecs.cpp lists them all).
extern const CommandSpec kCaptureCommand;
extern const CommandSpec kPlayCommand;
extern const CommandSpec kBenchTexturesCommand;
extern const CommandSpec kBenchShowCommand;
extern const CommandSpec kBenchCaptureCommand;
extern const CommandSpec kBenchAllCommand;
extern const CommandSpec kCompletionCommand;
extern const CommandSpec kManualCommand;
extern const CommandSpec kImageDumpCommand;
extern const CommandSpec kImageConvertCommand;
extern const CommandSpec kSceneDumpCommand;
extern const CommandSpec kSceneFromObjCommand;
extern const CommandSpec kSceneRenderCommand;
extern const CommandSpec kTextureRenderCommand;
extern const CommandSpec kTextureWatchCommand;
extern const CommandSpec kTextureListCommand;
extern const CommandSpec kTextureOpsCommand;
extern const CommandSpec kTextureDisasmCommand;
extern const CommandSpec kTextureAsmCommand;
extern const CommandSpec kTextureExportCommand;
extern const CommandSpec kDisplayCommand;

// The usage of every subcommand of a group ("texture"); false when there is none.
bool PrintGroupUsage(const std::string& group, std::FILE* out);
// The subcommands of a group, in the order of the tables.
std::vector<std::string> SubcommandsOf(const std::string& group);
// A wrong argument at a group's level: the reason, the group's usage in one line
// ("usage: vantor image dump|convert ...") and where to read more; returns 2.
int WrongGroupArgument(const std::string& group, const std::string& problem,
                       const Console& console);
// The reasons for it: "unknown subcommand 'rendr' (did you mean render?)", and
// "say which: dump, convert" when none is named.
std::string UnknownSubcommand(const std::string& group, const std::string& given);
std::string SayWhichSubcommand(const std::string& group);
