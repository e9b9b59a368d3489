// vantor texture ops: the texture language as the opcode table holds it, every
// opcode with its length, what it does and its operands in the order, form and
// range that disasm prints and asm reads.

#include <cstdio>
#include <string>

#include "TextureCommands.h"
#include "vantor/cli/Commands.h"

namespace {

const OptionSpec kOpsOptions[] = {kJsonOption};

const char* KindName(OperandKind kind) {
    switch (kind) {
    case OperandKind::Size:
        return "size";
    case OperandKind::Count:
        return "count";
    case OperandKind::Colour:
        return "colour";
    case OperandKind::Gradient:
        return "gradient";
    case OperandKind::Layer:
        return "layer";
    case OperandKind::Bytes:
        return "bytes";
    case OperandKind::Word:
        return "word";
    case OperandKind::Bits:
        return "bits";
    }
    return "";
}

// The operand as the text of an operation writes it, with placeholders.
std::string Form(const OperandField& field) {
    const std::string label = field.label;
    switch (field.kind) {
    case OperandKind::Size:
        return "W x H";
    case OperandKind::Count:
        return label + " A x B";
    case OperandKind::Colour:
        return label + " #RRGGBB";
    case OperandKind::Gradient:
        return label + " P: #RRGGBB, ...";
    case OperandKind::Layer:
    case OperandKind::Word:
        return label + " N";
    case OperandKind::Bytes: {
        if (field.repeat == 1) {
            return label + " N";
        }
        std::string form = label + " =";
        for (int i = 0; i < field.repeat; ++i) {
            form += i == 0 ? " N" : ", N";
        }
        return form;
    }
    case OperandKind::Bits:
        return "N " + label;
    }
    return label;
}

std::string Range(const OperandField& field) {
    switch (field.kind) {
    case OperandKind::Size:
        return "W and H powers of two, 1..512";
    case OperandKind::Count:
        return "A and B 1..16";
    case OperandKind::Colour:
        return "red, green, blue in hex";
    case OperandKind::Gradient:
        return "1..16 keys (n), P 0..255 rising";
    case OperandKind::Layer:
        return "0.." + std::to_string(kMaxLayerIndex);
    case OperandKind::Word:
        return "0..65535";
    case OperandKind::Bytes:
        return std::to_string(field.minimum) + ".." + std::to_string(field.maximum) +
               (field.repeat > 1 ? " each" : "");
    case OperandKind::Bits:
        return "N = W x H / 8 (W at least 8); as text H rows of W # and .";
    }
    return "";
}

// "10", "7 + 4n" or "9 + W x H / 8".
std::string Length(const OpcodeInfo& row) {
    int fixed = 2;
    std::string extra;
    for (const OperandField& field : row.Operands()) {
        switch (field.kind) {
        case OperandKind::Size:
        case OperandKind::Count:
        case OperandKind::Layer:
            fixed += 1;
            break;
        case OperandKind::Colour:
            fixed += 3;
            break;
        case OperandKind::Gradient:
            fixed += 1;
            extra += " + 4n";
            break;
        case OperandKind::Bytes:
            fixed += field.repeat;
            break;
        case OperandKind::Word:
            fixed += 2;
            break;
        case OperandKind::Bits:
            extra += " + W x H / 8";
            break;
        }
    }
    return std::to_string(fixed) + extra;
}

// Words wrapped to lines of at most width characters, each after indent.
void PrintWrapped(std::FILE* out, const std::string& text, const char* indent, std::size_t width) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            std::fprintf(out, "%s%s\n", indent, line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) {
        std::fprintf(out, "%s%s\n", indent, line.c_str());
    }
}

void PrintText(const Console& console) {
    std::fputs(
        "Every operation is its opcode, a target byte and its operands in the order below.\n"
        "The target byte: bits 7, 6 and 5 let the result into red, green and blue (the\n"
        "others keep what the layer held), bits 0-3 name the layer, 0..5. disasm prints and\n"
        "asm reads an operation as\n"
        "    NAME -> layer N, CHANNELS, OPERAND, OPERAND, ...\n"
        "where CHANNELS is 'all channels', 'no channels' or 'channels' and some of red,\n"
        "green and blue ('channels red, blue'), followed by ', bit 4' where the unused bit 4\n"
        "is set, and the operands take the forms below.\n",
        console.out);
    for (const OpcodeInfo& row : kOpcodeTable) {
        std::fprintf(console.out, "\n%2u  %s  (%s bytes)\n", row.opcode, row.name,
                     Length(row).c_str());
        PrintWrapped(console.out, row.about, "    ", 84);
        for (const OperandField& field : row.Operands()) {
            std::fprintf(console.out, "      %-30s %s\n", Form(field).c_str(),
                         Range(field).c_str());
        }
    }
}

void PrintJson(const Console& console) {
    std::fputs("[\n", console.out);
    for (int k = 0; k < kOpcodeCount; ++k) {
        const OpcodeInfo& row = kOpcodeTable[k];
        std::fprintf(console.out,
                     "  {\"opcode\": %u, \"name\": %s, \"length\": %s, \"about\": %s, "
                     "\"operands\": [",
                     row.opcode, JsonString(row.name).c_str(), JsonString(Length(row)).c_str(),
                     JsonString(row.about).c_str());
        const char* separator = "";
        for (const OperandField& field : row.Operands()) {
            std::fprintf(console.out, "%s{\"label\": %s, \"kind\": \"%s\", \"form\": %s", separator,
                         JsonString(field.label).c_str(), KindName(field.kind),
                         JsonString(Form(field)).c_str());
            if (field.kind == OperandKind::Bytes) {
                std::fprintf(console.out, ", \"repeat\": %u, \"minimum\": %u, \"maximum\": %u",
                             field.repeat, field.minimum, field.maximum);
            }
            std::fprintf(console.out, ", \"range\": %s}", JsonString(Range(field)).c_str());
            separator = ", ";
        }
        std::fprintf(console.out, "]}%s\n", k + 1 < kOpcodeCount ? "," : "");
    }
    std::fputs("]\n", console.out);
}

} // namespace

const CommandSpec kTextureOpsCommand = {
    "texture ops",
    "[--json]",
    "list every texture operation with its operands, their ranges and what it does",
    kOpsOptions,
    {},
};

int RunTextureOps(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kTextureOpsCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    if (arguments.Has("--json")) {
        PrintJson(console);
    } else {
        PrintText(console);
    }
    return 0;
}
