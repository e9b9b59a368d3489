// vantor texture disasm: a script in words, one operation per line with its
// byte offset, checked as render checks it (the limits that depend on the
// layers' sizes and the work budget included).

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "TextureAssembler.h"
#include "TextureCommands.h"
#include "texture/ScriptReview.h"

namespace {

// LoadNamedScript reads the script from whichever of the first four options is given. The array
// has to come before kBits, which refers to an entry in it.
constexpr OptionSpec kDisasmOptions[] = {
    kStoredOption,
    kScriptOption,
    kAsmOption,
    kHexOption,
    FlagOption(
        "--bits",
        "print a Bitmap's bits below its line as rows of # (1) and . (0), as asm reads them"),
    kJsonOption,
    kQuietOption,
};
// A reference to the entry itself, looked up by its spelling while compiling, so the text here and
// the one in the table must stay the same.
constexpr const OptionSpec& kBits = OptionNamed(kDisasmOptions, "--bits");

// One string per row of the bitmap, one character per pixel. Each row takes width / 8 whole bytes
// and follows the last with no padding, so an 8 x 2 bitmap reads bits[0] for its first row and
// bits[1] for its second. op.bits must not be null; both callers test it first.
std::vector<std::string> BitRows(const DecodedOperation& op) {
    std::vector<std::string> rows;
    const int rowBytes = op.width / 8;
    for (int y = 0; y < op.height; ++y) {
        std::string row;
        for (int i = 0; i < rowBytes; ++i) {
            const u8 byte = op.bits[std::size_t(y) * rowBytes + i];
            // The highest bit is the leftmost pixel: byte 0x81 becomes #......# and 0xFF becomes
            // ########. Counting up instead would mirror each group of eight pixels.
            for (int j = 7; j >= 0; --j) {
                row += (byte >> j & 1) != 0 ? kBitSet : kBitClear;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The colour as a JSON string, quotes included, so callers append it as it is. The buffer holds #
// and six digits plus the terminating zero, exactly 8 characters, so colour must not pass 0xFFFFFF
// or snprintf cuts digits off its end.
std::string Hex(u32 colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour);
    return JsonString(text);
}

// The operation as a JSON object, its operands keyed by their labels.
std::string OperationJson(const DecodedOperation& op, bool bits) {
    // The table is indexed by opcode, so its entry k has to describe opcode k.
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    std::string channels;
    // The top three bits of the target byte, in the order red, green, blue: 0xA0 gives "red",
    // "blue" and 0 leaves the list empty. Only the first pair names its type; the braced ones
    // after it are converted to the same.
    for (const auto& [name, mask] : {std::pair{"red", 0x80}, {"green", 0x40}, {"blue", 0x20}}) {
        if (op.targetByte & mask) {
            channels += (channels.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
    }
    std::string json =
        "{\"offset\": " + std::to_string(op.offset) + ", \"length\": " + std::to_string(op.length) +
        ", \"opcode\": " + std::to_string(op.opcode) + ", \"name\": " + JsonString(row.name) +
        ", \"targetByte\": " + std::to_string(op.targetByte) +
        ", \"layer\": " + std::to_string(op.TargetLayer()) + ", \"channels\": [" + channels +
        "], \"operands\": {";
    // Empty before the first operand and a comma after it, so an operation without operands gives
    // {}.
    const char* separator = "";
    for (const OperandField& field : row.Operands()) {
        json += separator + JsonString(field.label) + ": ";
        separator = ", ";
        switch (field.kind) {
        // Size and Count are read from fields of their own in op, not through field.slot, so an
        // operation has room for one of each.
        case OperandKind::Size:
            json += "{\"width\": " + std::to_string(op.width) +
                    ", \"height\": " + std::to_string(op.height) + "}";
            break;
        case OperandKind::Count:
            json += "{\"across\": " + std::to_string(op.countAcross) +
                    ", \"down\": " + std::to_string(op.countDown) + "}";
            break;
        case OperandKind::Colour:
            // An operation can have several colours, as Checker has A and B; slot says which of
            // them this operand is.
            json += Hex(op.colours[field.slot]);
            break;
        case OperandKind::Gradient:
            json += "[";
            for (int i = 0; i < op.gradient.keyCount; ++i) {
                const GradientKey& key = op.gradient.keys[i];
                // The three channels are packed with red highest, as Hex expects: 176, 204, 255
                // becomes #B0CCFF. The explicit std::string is needed because the separator before
                // it is a plain pointer, and two pointers cannot be added.
                json += (i == 0 ? "" : ", ") + std::string("{\"position\": ") +
                        std::to_string(key.position) + ", \"colour\": " +
                        Hex(u32(key.red) << 16 | u32(key.green) << 8 | key.blue) + "}";
            }
            json += "]";
            break;
        case OperandKind::Layer:
            json += std::to_string(op.source);
            break;
        case OperandKind::Bytes:
            // A single byte is written as a plain number and a run as an array taken from
            // consecutive slots, so a reader of the JSON must expect either form.
            if (field.repeat == 1) {
                json += std::to_string(op.bytes[field.slot]);
            } else {
                json += "[";
                for (int i = 0; i < field.repeat; ++i) {
                    json += (i == 0 ? "" : ", ") + std::to_string(op.bytes[field.slot + i]);
                }
                json += "]";
            }
            break;
        case OperandKind::Word:
            json += std::to_string(op.word);
            break;
        case OperandKind::Bits:
            // The operand's value is only the number of bytes; the pixels themselves come under a
            // separate "bits" key after the operands, and only with --bits.
            json += std::to_string(op.bitBytes);
            break;
        }
    }
    json += "}";
    // op.bits is null for an operation that carries no bitmap, so --bits adds nothing to those.
    if (bits && op.bits != nullptr) {
        json += ", \"bits\": [";
        const std::vector<std::string> rows = BitRows(op);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            json += (i == 0 ? "" : ", ") + JsonString(rows[i]);
        }
        json += "]";
    }
    return json + "}";
}

} // namespace

const CommandSpec kTextureDisasmCommand = {
    "texture disasm",
    "(--stored NAME | --script FILE | --asm FILE | --hex \"HEX BYTES\") [--bits] [--json] "
    "[--quiet]",
    "print a texture script in words, one operation per line with its byte offset",
    kDisasmOptions,
    {},
    "Each operation is checked as render checks it, with the layer sizes the operations\n"
    "before it leave; the first one render would refuse ends the listing with one line on\n"
    "standard error naming its byte offset (exit 1). A script whose estimated work passes\n"
    "the budget is listed whole, with a warning where it passes. vantor texture asm reads\n"
    "the text back into bytes.\n",
};

// Prints while it walks, so the operations before a fault are already out when the fault is found.
// The exit code is 1 for a fault and 0 for a script that only passes the budget.
int RunTextureDisasm(int argc, char** argv, const Console& console) {
    const CommandSpec& spec = kTextureDisasmCommand;
    Arguments arguments;
    // Skips argv[0], the subcommand's own name. A result of 0 or more is an exit code and ends the
    // command here; a negative one means the arguments are ready to use.
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const bool json = arguments.Has(kJsonOption);
    const bool bits = arguments.Has(kBits);
    const bool quiet = arguments.Has(kQuietOption);
    std::vector<u8> bytes;
    if (const int exit = LoadNamedScript(spec, arguments, console, false, quiet, bytes);
        exit >= 0) {
        return exit;
    }
    const u32 length = ScriptLength(bytes.data());
    const double budget = WorkBudget();
    if (json) {
        std::fprintf(console.out, "{\"length\": %u, \"operations\": [", length);
    } else {
        std::fprintf(console.out, "length %u\n", length);
    }
    // The walk is given only a pointer, so bytes must stay alive and keep its size until the loop
    // is done.
    ScriptWalk walk(bytes.data());
    DecodedOperation op;
    ScriptError error;
    ScriptError overrun;
    char line[1024];
    // The first operation follows a bare line break and the later ones a comma, which keeps the
    // array valid JSON even when no operation is printed.
    const char* separator = "\n  ";
    // Next returns false both at the end of the script and at a fault; error.failed tells the two
    // apart afterwards.
    while (walk.Next(op, error)) {
        if (json) {
            std::fprintf(console.out, "%s%s", separator, OperationJson(op, bits).c_str());
            separator = ",\n  ";
        } else {
            FormatOperation(op, line, sizeof line);
            std::fprintf(console.out, "%6u  %s\n", op.offset, line);
            if (bits && op.bits != nullptr) {
                for (const std::string& row : BitRows(op)) {
                    std::fprintf(console.out, "        %s\n", row.c_str());
                }
            }
        }
        // Work() grows as the walk goes on, so the failed flag keeps the offset of the first
        // operation that passes the budget and later ones do not overwrite it. The loop goes on,
        // since an overrun does not end the listing.
        if (!overrun.failed && walk.Work() > budget) {
            overrun.failed = true;
            overrun.offset = op.offset;
            std::snprintf(overrun.message, sizeof overrun.message,
                          "%s: the estimated work passes the budget here; render refuses the "
                          "script without --no-budget",
                          kOpcodeTable[op.opcode].name);
        }
    }
    if (json) {
        // The factor 1e-9 turns the work and the budget into seconds: 2.5e9 prints as 2.5. After a
        // fault the sum covers only what was walked.
        std::fprintf(console.out, "\n], \"estimatedSeconds\": %.6g, \"budgetSeconds\": %.6g",
                     walk.Work() * 1e-9, budget * 1e-9);
        // The fault goes into the object as well as to standard error, and the closing brace
        // follows either way, so the JSON stays whole for a script that fails.
        if (error.failed) {
            std::fprintf(console.out, ", \"fault\": {\"offset\": %u, \"message\": %s}",
                         error.offset, JsonString(error.message).c_str());
        }
        std::fputs("}\n", console.out);
    }
    // Sends the listing out before any message on standard error, so the two appear in that order
    // when they share a terminal.
    std::fflush(console.out);
    // A fault is reported first and alone: when the budget was passed before it, the warning is
    // not printed.
    if (error.failed) {
        return Fail(spec, console, ScriptProblem(error, false));
    }
    if (overrun.failed) {
        Warn(spec, console, quiet, ScriptProblem(overrun, false));
    }
    return 0;
}
