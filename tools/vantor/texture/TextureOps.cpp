// vantor texture ops: the texture language as the opcode table holds it, every
// opcode with its length, what it does and its operands in the order, form and
// range that disasm prints and asm reads.

#include <cstdio>
#include <string>

#include "TextureCommands.h"

namespace {

constexpr OptionSpec kOpsOptions[] = {kJsonOption};

// One whole operation of each opcode, in the order of the table, as asm reads it and
// disasm prints it (a Bitmap with its rows of bits). The combiners read layer 1.
const char* const kExamples[kOpcodeCount] = {
    "Checker -> layer 0, all channels, 64 x 64, cells 4 x 4, colour A #FFFFFF, colour B #000000",
    "Plasma -> layer 0, all channels, 256 x 256, tiles 1 x 1, gradient 0: #000000, 255: #B0CCFF, "
    "roughness 15, seed 103",
    "RadialGradient -> layer 0, all channels, 256 x 256, gradient 0: #FFFFFF, 255: #000000, scale "
    "20",
    "Noise -> layer 0, all channels, 128 x 128, gradient 0: #000000, 255: #FFFFFF, seed 7",
    "Bitmap -> layer 0, all channels, 8 x 2, colour for 1-bits #FFFFFF, colour for 0-bits #000000, "
    "2 bytes of bits\n        #......#\n        ########",
    "SinePlasma -> layer 0, all channels, 256 x 256, frequencies 2 x 3, gradient 0: #000040, 255: "
    "#80C0FF, p1..p6 = 64, 64, 64, 64, 0, 128",
    "Flip -> layer 0, all channels, flags 16",
    "SineDistort -> layer 0, all channels, p1..p7 = 2, 64, 3, 64, 0, 0, 8",
    "Shift -> layer 0, all channels, code 49160",
    "Pixelate -> layer 0, all channels, exponent 3",
    "Jitter -> layer 0, all channels, seed 5, distance 4",
    "Rotate90 -> layer 0, all channels, turns - 1 0",
    "Twirl -> layer 0, all channels, strength 148",
    "Brightness -> layer 0, all channels, level 160",
    "EdgeShade -> layer 0, all channels",
    "EdgeShadeStrong -> layer 0, all channels",
    "Contrast -> layer 0, all channels, level 180",
    "EdgeDetect -> layer 0, all channels",
    "Emboss -> layer 0, all channels, direction 3",
    "Greyscale -> layer 0, all channels",
    "Invert -> layer 0, all channels",
    "Posterize -> layer 0, all channels, bits 4",
    "Sharpen -> layer 0, all channels, passes 2",
    "Add -> layer 0, all channels, source layer 1",
    "Copy -> layer 0, all channels, source layer 1",
    "FlowBlur -> layer 0, all channels, source layer 1, steps 8",
    "BumpEnvironment -> layer 0, all channels, source layer 1, depth 16",
    "Blend -> layer 0, all channels, source layer 1, weight 128",
    "Multiply -> layer 0, all channels, source layer 1",
    "Scatter -> layer 0, all channels, source layer 1, 256 x 256, seed 9, count 40",
    "Overlay -> layer 0, all channels, source layer 1",
    "Subtract -> layer 0, all channels, source layer 1",
    "Blur -> layer 0, channels red, green, passes 3",
    "BlurHorizontal -> layer 0, all channels, window 9",
    "BlurVertical -> layer 0, all channels, window 9",
};

// The words that stand as "kind" in the JSON, so changing one changes what readers of that output
// must match. A new OperandKind needs a case here and in Form, Range and Length; without one it
// falls through to the empty string.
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
    // Held as a std::string so that the literals below can be added to it.
    const std::string label = field.label;
    switch (field.kind) {
    case OperandKind::Size:
        // A size is written without its label, as in "64 x 64" in the Checker example.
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
    // One byte is the label and a number, as in "strength 148". A run has an equals sign and one N
    // for each byte, so seven of them under the label p1..p7 give "p1..p7 = N, N, N, N, N, N, N".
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
        // The number comes before the label here, as in "2 bytes of bits".
        return "N " + label;
    }
    return label;
}

// The limits in words, using the letters that Form puts in its placeholders: W and H, A and B, P,
// N. The two functions have to change together. Only Layer and Bytes take their numbers from
// constants or the table; the other limits are written out here and must be kept in step with the
// checks by hand.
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
    // The n here is the one in Length's "+ 4n".
    case OperandKind::Layer:
        return "0.." + std::to_string(kMaxLayerIndex);
    case OperandKind::Word:
        return "0..65535";
    case OperandKind::Bytes:
        // A field with minimum 0, maximum 255 and repeat 6 gives "0..255 each"; with repeat 1 the
        // last word is left out.
        return std::to_string(field.minimum) + ".." + std::to_string(field.maximum) +
               (field.repeat > 1 ? " each" : "");
    case OperandKind::Bits:
        return "N = W x H / 8 (W at least 8); as text H rows of W # and .";
    }
    return "";
}

// "10", "7 + 4n" or "9 + W x H / 8".
std::string Length(const OpcodeInfo& row) {
    // Starts at 2 for the opcode and the target byte, which every operation has.
    int fixed = 2;
    std::string extra;
    for (const OperandField& field : row.Operands()) {
        switch (field.kind) {
        case OperandKind::Size:
        case OperandKind::Count:
        case OperandKind::Layer:
            // Each of these kinds takes a single byte, even Size and Count, whose two numbers
            // share it.
            fixed += 1;
            break;
        case OperandKind::Colour:
            fixed += 3;
            break;
        case OperandKind::Gradient:
            // One byte for the number of keys, then four for each key: its position and three
            // colour channels. A gradient of two keys therefore adds 1 + 8 = 9 bytes.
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
            // The bits add nothing to the fixed part, because their number follows from the size
            // operand. The 8 x 2 Bitmap of the examples has 2 + 1 + 3 + 3 = 9 fixed bytes and 8 x
            // 2 / 8 = 2 of bits, 11 in all.
            extra += " + W x H / 8";
            break;
        }
    }
    // A formula rather than a number, which is why PrintJson writes the length as a string.
    return std::to_string(fixed) + extra;
}

// Words wrapped to lines of at most width characters, each after indent.
void PrintWrapped(std::FILE* out, const std::string& text, const char* indent, std::size_t width) {
    // Collects words until the next one would not fit, then prints the line and starts a new one
    // with that word. Empty text prints nothing.
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // The last word has no space after it and runs to the end of the text; start then lands
        // past the end, which stops the loop.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // The 1 is the space between the line and the word: at width 84 a line of 80 still takes a
        // word of 3 (84) but not one of 4 (85). An empty line takes any word, so one longer than
        // the width is printed whole on a line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            std::fprintf(out, "%s%s\n", indent, line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The loop prints a line only when another word pushes it out, so the last one is still
    // waiting here.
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
        "is set, and the operands take the forms below. Each operation ends with an example\n"
        "that asm reads as it stands.\n",
        console.out);
    for (const OpcodeInfo& row : kOpcodeTable) {
        std::fprintf(console.out, "\n%2u  %s  (%s bytes)\n", row.opcode, row.name,
                     Length(row).c_str());
        // The width leaves out the indent, so these lines reach at most 88 columns unless a single
        // word is longer.
        PrintWrapped(console.out, row.about, "    ", 84);
        for (const OperandField& field : row.Operands()) {
            std::fprintf(console.out, "      %-30s %s\n", Form(field).c_str(),
                         Range(field).c_str());
        }
        // The examples are indexed by opcode, so a new opcode needs its example at the same place
        // in kExamples. The Bitmap example contains line breaks and its own indent of eight
        // spaces, the one disasm --bits prints before a row.
        std::fprintf(console.out, "    e.g. %s\n", kExamples[row.opcode]);
    }
}

void PrintJson(const Console& console) {
    std::fputs("[\n", console.out);
    // Counts by index because the comma after an entry depends on whether another follows.
    for (int k = 0; k < kOpcodeCount; ++k) {
        const OpcodeInfo& row = kOpcodeTable[k];
        std::fprintf(console.out,
                     "  {\"opcode\": %u, \"name\": %s, \"length\": %s, \"about\": %s, "
                     "\"example\": %s, \"operands\": [",
                     row.opcode, JsonString(row.name).c_str(), JsonString(Length(row)).c_str(),
                     JsonString(row.about).c_str(), JsonString(kExamples[row.opcode]).c_str());
        // Reset for every operation, so that each operands array starts without a comma.
        const char* separator = "";
        for (const OperandField& field : row.Operands()) {
            // The kind is put between quotes directly, since KindName returns plain words with
            // nothing to escape; the label and the form go through JsonString.
            std::fprintf(console.out, "%s{\"label\": %s, \"kind\": \"%s\", \"form\": %s", separator,
                         JsonString(field.label).c_str(), KindName(field.kind),
                         JsonString(Form(field)).c_str());
            // Only byte operands carry their limits as numbers. For the other kinds a reader has
            // just the wording under "range", which every operand gets.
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

// Needs no script: both forms are printed from the opcode table and kExamples alone, so once the
// arguments are read the result is 0.
int RunTextureOps(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kTextureOpsCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    if (arguments.Has(kJsonOption)) {
        PrintJson(console);
    } else {
        PrintText(console);
    }
    return 0;
}
