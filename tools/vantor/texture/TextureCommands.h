#pragma once

#include <span>
#include <string>
#include <vector>

#include "TextureOutput.h"
#include "TextureSource.h"
#include "base/IntTypes.h"
#include "texture/OpcodeTable.h"
#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

class TextureGenerator;

// The subcommands of vantor texture, each given the arguments from its own name
// on (argv[0] is "render", "list", ...), and what they share: one error prefix,
// "vantor texture SUB: ", the options that appear in several of them, and the
// loading and checking of a script before it runs.

// vantor texture SUBCOMMAND ...: argv[0] is "texture".
int RunTextureCommand(int argc, char** argv, const Console& console);
// The subcommands' tables, in the order their usage lists them.
std::span<const CommandSpec* const> TextureCommandSpecs();
extern const CommandSpec kTextureRenderCommand;
extern const CommandSpec kTextureWatchCommand;
extern const CommandSpec kTextureListCommand;
extern const CommandSpec kTextureOpsCommand;
extern const CommandSpec kTextureDisasmCommand;
extern const CommandSpec kTextureAsmCommand;
extern const CommandSpec kTextureExportCommand;

int RunTextureRender(int argc, char** argv, const Console& console);
int RunTextureList(int argc, char** argv, const Console& console);
int RunTextureDisasm(int argc, char** argv, const Console& console);
int RunTextureAsm(int argc, char** argv, const Console& console);
int RunTextureOps(int argc, char** argv, const Console& console);
int RunTextureExport(int argc, char** argv, const Console& console);
int RunTextureWatch(int argc, char** argv, const Console& console);

std::string LayerWords(); // for completion
inline constexpr OptionSpec kLayerOption =
    WordOption("--layer", "N", "the layer to write, 0..5 (default 0)", LayerWords);
inline constexpr OptionSpec kNoBudgetOption = FlagOption(
    "--no-budget",
    "run a script whose estimated work passes the budget (100 x the costliest stored script)");
inline constexpr OptionSpec kQuietOption = FlagOption("--quiet", "print no warnings");
inline constexpr OptionSpec kJsonOption = FlagOption("--json", "print JSON instead of text");
std::string FormatWords(); // for completion
inline constexpr OptionSpec kFormatOption = WordOption(
    "--format", "FORMAT", "png, tga or raw, where OUT does not say (PNG for -o -)", FormatWords);

// "vantor PATH: message" on standard error; returns exit code 1.
int Fail(const CommandSpec& spec, const Console& console, const std::string& message);
// "vantor PATH: warning: message", unless quiet.
void Warn(const CommandSpec& spec, const Console& console, bool quiet, const std::string& message);

// --layer N, 0 when absent; false with the problem for anything but 0..5.
bool ReadLayer(const Arguments& arguments, int& layer, std::string& problem);

// The format of -o OUT: --format when given (and agreeing with OUT's ending), else
// OUT's ending; PNG for standard output. False, with the problem, otherwise.
bool ReadOutputFormat(const Arguments& arguments, const std::string& out, OutputFormat& format,
                      std::string& problem);

// Refuses standard output when it is a terminal: bytes there help nobody.
bool RefuseTerminal(const std::string& out, const Console& console, std::string& problem);

// Loads the script the arguments name (LoadScript), warning about bytes after
// its end. Returns -1 when it is loaded, else the exit code after the message
// (2 for a source that names no script, 1 for one that cannot be read or whole).
int LoadNamedScript(const CommandSpec& spec, const Arguments& arguments, const Console& console,
                    bool hexNamesAFile, bool quiet, std::vector<u8>& bytes);

// The budget --no-budget lifts (infinite then).
double BudgetOf(const Arguments& arguments);

// "byte N: message" of a script's fault or overrun, as every subcommand says it.
std::string ScriptProblem(const ScriptError& error, bool overBudget);

// Checks the script against the budget, runs it in generator and sees that layer
// then holds a picture: "" when it does, else the one line that says why not.
std::string RunScriptForLayer(const u8* script, double budget, int layer,
                              TextureGenerator& generator);

// A string as JSON.
std::string JsonString(const std::string& text);
