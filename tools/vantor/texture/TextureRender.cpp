// vantor texture render: runs a script as the show does (from a cleared
// generator) and writes one layer's output store as a picture.

#include <string>
#include <vector>

#include "TextureCommands.h"
#include "texture/Texture.h"
#include "vantor/cli/OutputChecks.h"

namespace {

constexpr OptionSpec kRenderOptions[] = {
    kStoredOption,
    kScriptOption,
    kAsmOption,
    kHexOption,
    kLayerOption,
    TextOption("-o", "OUT", "the picture: .png, .tga or .raw (any case); - for standard output",
               Completion::File),
    kFormatOption,
    kNoBudgetOption,
    kQuietOption,
};
// Refers to the -o entry inside the table itself, so the parser and the look-ups below share one
// spec.
constexpr const OptionSpec& kOut = OptionNamed(kRenderOptions, "-o");

} // namespace

const CommandSpec kTextureRenderCommand = {
    "texture render",
    "(--stored NAME | --script FILE | --asm FILE | --hex \"HEX BYTES\") [--layer N] "
    "[--format FORMAT] [--no-budget] [--quiet] -o OUT",
    "run a texture script as the show does and write a layer's picture",
    kRenderOptions,
    {},
    "The picture is the layer's output store at the layer's size: .png an RGB PNG, .tga a\n"
    "24-bit TGA, .raw the width and height as u32 little-endian and then the words of the\n"
    "store (0x00RRGGBB). Before anything runs, every operation is checked against the\n"
    "opcode table and the script's work is estimated from it; a fault or a script whose\n"
    "work passes the budget gets one line naming the byte offset, and nothing is written.\n"
    "Exit 0 on success, 1 for a script that cannot run or a file that cannot be read or\n"
    "written, 2 on wrong arguments.\n",
};

// Works from the cheapest refusal to the costliest: arguments first, then loading the script, then
// running it, and the picture last. A script that fails to load or run therefore never reaches the
// writer. Misused options end in WrongArgument; scripts, files and an output that clashes with the
// input end in Fail.
int RunTextureRender(int argc, char** argv, const Console& console) {
    const CommandSpec& spec = kTextureRenderCommand;
    Arguments arguments;
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    // Zero or more is a finished exit code to hand back, a negative value means go on.
    // LoadNamedScript below is read the same way.
    if (early >= 0) {
        return early;
    }
    int layer = 0;
    OutputFormat format = OutputFormat::Unknown;
    std::string problem;
    const std::string out = arguments.Value(kOut);
    if (!ReadLayer(arguments, layer, problem)) {
        return WrongArgument(spec, console, problem);
    }
    if (!arguments.Has(kOut)) {
        return WrongArgument(spec, console, "say where the picture goes with -o OUT");
    }
    // The terminal check runs only once a format is settled; whichever of the two refuses leaves
    // its reason in problem.
    if (!ReadOutputFormat(arguments, out, format, problem) ||
        RefuseTerminal(out, console, problem)) {
        return WrongArgument(spec, console, problem);
    }
    // Only these two options name a file the picture could land on: --stored gives a name and
    // --hex the bytes themselves.
    for (const OptionSpec* input : {&kScriptOption, &kAsmOption}) {
        if (arguments.Has(*input)) {
            const std::string own = OwnInputProblem(arguments.Value(*input), out);
            if (!own.empty()) {
                return Fail(spec, console, own);
            }
        }
    }
    const bool quiet = arguments.Has(kQuietOption);
    std::vector<u8> bytes;
    if (const int exit = LoadNamedScript(spec, arguments, console, false, quiet, bytes);
        exit >= 0) {
        return exit;
    }
    TextureGenerator generator;
    // An empty answer means the script ran; any text is the reason it did not.
    problem = RunScriptForLayer(bytes.data(), BudgetOf(arguments), layer, generator);
    if (!problem.empty()) {
        return Fail(spec, console, problem);
    }
    // Size and pixels are taken with the same index, after the run. Both belong to generator, so
    // it has to live until the picture is written.
    const TextureLayer& picture = generator.layers[layer];
    if (!WriteLayerPicture(out, format, generator.output[layer], picture.width, picture.height,
                           console.out, problem)) {
        return Fail(spec, console, problem);
    }
    return 0;
}
