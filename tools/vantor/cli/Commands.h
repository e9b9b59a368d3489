#pragma once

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
int RunDisplayCommand(int argc, char** argv, const Console& console);

// The tables of the commands' command lines (CommandSpecs.cpp lists them all).
extern const CommandSpec kCaptureCommand;
extern const CommandSpec kPlayCommand;
extern const CommandSpec kBenchTexturesCommand;
extern const CommandSpec kBenchShowCommand;
extern const CommandSpec kBenchCaptureCommand;
extern const CommandSpec kBenchAllCommand;
extern const CommandSpec kCompletionCommand;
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
