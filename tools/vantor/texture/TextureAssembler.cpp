/*
 * Turns text into script bytes one line at a time and stops at the first mistake, which it reports
 * with its line and column. AssembleScript cuts the text into lines, strips comments and feeds
 * them in order to an Assembler, which tells rows of bits, the length line and operations apart.
 * An operation is parsed by a LineReader, steered by its row of kOpcodeTable, into a
 * DecodedOperation that the encoder then turns into bytes. A Bitmap is held back until its rows
 * have been read. Finish must come after the last line: it closes an open Bitmap, puts the length
 * word in front and walks the finished script once more for the limits that need the layers'
 * sizes.
 */
#include "TextureAssembler.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "texture/OpcodeTable.h"
#include "texture/ScriptEncoder.h"
#include "texture/ScriptReview.h"
#include "vantor/cli/NearestName.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything that is not a hex digit, including the '\0' that Peek returns at the end
// of a line; 'b' and 'B' both give 11. The cast to unsigned char is needed because tolower is
// undefined for negative values, which a plain char may hold.
int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A word from the file as a message shows it: a long one cut, so that a line of
// megabytes gives a line of words.
std::string Shown(std::string_view word) {
    constexpr std::size_t kShownAtMost = 24;
    return word.size() <= kShownAtMost ? std::string(word)
                                       : std::string(word.substr(0, kShownAtMost)) + "...";
}

// A comment runs from a '#' that stands as a word of its own (at the line's start or
// after a blank, and before a blank or the end) to the end of the line. Colours
// (#RRGGBB) and rows of bits (#..#) are never such words.
std::string_view WithoutComment(std::string_view line) {
    // Only the tail is cut, so columns counted in what remains still match the file. In 'passes 3
    // # softer' the '#' has blanks on both sides and ends the line there; in '#FFFFFF' an F
    // follows it, so the colour stays.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1])) &&
            (i + 1 == line.size() || IsSpace(line[i + 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// A row has at least one '#' or '.' and nothing else but blanks, so '####.... ....####' counts and
// a blank line does not. Comments are cut before this test, so a '#' standing alone never reaches
// it.
bool IsBitRow(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsSpace(line[i])) {
        ++i;
    }
    if (i == line.size()) {
        return false;
    }
    for (; i < line.size(); ++i) {
        if (line[i] != kBitSet && line[i] != kBitClear && !IsSpace(line[i])) {
            return false;
        }
    }
    return true;
}

// One line being read, with the first problem found on it.
class LineReader {
public:
    LineReader(std::string_view text, int line) : text(text), line(line) {}

    void SkipSpaces() {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
    }
    bool AtEnd() {
        SkipSpaces();
        return at >= text.size();
    }
    // Columns count from 1 while the position counts from 0. Blanks are not skipped here, so
    // callers that want the column of the next word call SkipSpaces first.
    int Column() const { return int(at) + 1; }
    // The '\0' at the end is no digit, hex digit or '#', which lets the loops below stop there
    // without a bounds check of their own.
    char Peek() const { return at < text.size() ? text[at] : '\0'; }
    void Skip() { at += at < text.size() ? 1 : 0; }

    // The words of `literal` in any case, with any run of spaces where it has
    // one; the reader stays where it was when they do not follow.
    bool Accept(std::string_view literal) {
        SkipSpaces();
        std::size_t i = at;
        // Compares on a position of its own, i, and stores it only once the whole literal has
        // matched. A blank in the literal needs at least one in the text, so 'all   channels'
        // matches 'all channels' but 'allchannels' does not. Nothing checks that a word ends where
        // the literal does, so 'x' is accepted in '64x64' as well as in '64 x 64'.
        for (std::size_t k = 0; k < literal.size(); ++k) {
            if (IsSpace(literal[k])) {
                if (i >= text.size() || !IsSpace(text[i])) {
                    return false;
                }
                while (i < text.size() && IsSpace(text[i])) {
                    ++i;
                }
                while (k + 1 < literal.size() && IsSpace(literal[k + 1])) {
                    ++k;
                }
                continue;
            }
            if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                        std::tolower(static_cast<unsigned char>(literal[k]))) {
                return false;
            }
            ++i;
        }
        at = i;
        return true;
    }

    // The context goes in front of the message, so it has to end with its own separator, such as
    // ': ' or ', '.
    bool Expect(std::string_view literal, const std::string& context) {
        if (Accept(literal)) {
            return true;
        }
        return Fail(context + "expected '" + std::string(literal) + "', found " + Found());
    }

    // A decimal number within [minimum, maximum]; what names it in messages.
    bool Number(long minimum, long maximum, const std::string& what, long& value) {
        SkipSpaces();
        const int column = Column();
        if (!IsDigit(Peek())) {
            return Fail("expected " + what + " (a number), found " + Found());
        }
        value = 0;
        std::size_t digits = 0; // leading zeros not counted
        while (IsDigit(Peek())) {
            // Zeros count only once another digit has come before them, so 007 has one digit and
            // is read as 7.
            if (digits > 0 || text[at] != '0') {
                ++digits;
            }
            // Stops adding after nine digits, so value stays at or below 999999999 and cannot
            // overflow even a 32-bit long. The loop still runs over the remaining digits, so that
            // the message can quote the number as written.
            if (digits <= 9) {
                value = value * 10 + (text[at] - '0');
            }
            ++at;
        }
        if (digits > 9 || value < minimum || value > maximum) {
            // column is the start of the number counted from 1, so column - 1 is its index and at
            // - column + 1 its length: for 300 starting at column 5, at is 7 and the length is 3.
            return FailAt(column, what + " " + Shown(text.substr(column - 1, at - column + 1)) +
                                      " is outside " + std::to_string(minimum) + ".." +
                                      std::to_string(maximum));
        }
        return true;
    }

    // #RRGGBB.
    bool Colour(const std::string& what, u32& colour) {
        SkipSpaces();
        if (Peek() != '#') {
            return Fail("expected " + what + " as #RRGGBB, found " + Found());
        }
        const int column = Column();
        ++at;
        colour = 0;
        // Each digit pushes the earlier ones up by four bits, so red ends in bits 16 to 23 and
        // blue in the lowest eight. A line that ends early gives '\0' here and fails as a digit,
        // so the position never runs past the text.
        for (int i = 0; i < 6; ++i, ++at) {
            const int digit = HexDigit(Peek());
            if (digit < 0) {
                return FailAt(column, what + " needs six hex digits after '#'");
            }
            colour = colour << 4 | u32(digit);
        }
        // Without this test a seventh digit would be left over and reported as a missing comma,
        // far from the real mistake.
        if (HexDigit(Peek()) >= 0) {
            return FailAt(column, what + " needs six hex digits after '#', not more");
        }
        return true;
    }

    // A name of letters and digits.
    std::string Word() {
        // Gives an empty string when no letter or digit stands here, and the position then stays
        // on the offending character, so that Found can still quote it.
        SkipSpaces();
        const std::size_t start = at;
        while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        return std::string(text.substr(start, at - start));
    }

    // What stands at the reader, for messages.
    std::string Found() {
        SkipSpaces();
        if (at >= text.size()) {
            return "the end of the line";
        }
        // A comma is shown with the word after it.
        std::size_t end = text[at] == ',' ? at + 1 : at;
        while (end < text.size() && IsSpace(text[end])) {
            ++end;
        }
        while (end < text.size() && !IsSpace(text[end]) && text[end] != ',' && end - at < 24) {
            ++end;
        }
        return "'" + std::string(text.substr(at, std::max<std::size_t>(end - at, 1))) + "'";
    }

    // Uses the column where the reader stands. Messages about something already read past pass the
    // column saved before it to FailAt. Both return false, so a caller can return the call itself.
    bool Fail(const std::string& message) { return FailAt(Column(), message); }
    bool FailAt(int column, const std::string& message) {
        problem = {line, column, message};
        return false;
    }

    AsmProblem problem;

private:
    std::string_view text;
    int line;
    std::size_t at = 0;
};

// The wide range given to Number lets a side such as 600 through to the test below, whose message
// says more than a range would.
bool PowerOfTwoSide(LineReader& reader, const char* what, int& side) {
    const int column = (reader.SkipSpaces(), reader.Column());
    long value = 0;
    if (!reader.Number(0, 1L << 30, what, value)) {
        return false;
    }
    // A power of two has a single bit set, so taking 1 away clears it and leaves no bit in common:
    // 64 & 63 is 0, while 96 & 95 is 64 and is refused. The test for less than 1 is needed because
    // 0 would pass the bit test.
    if (value < 1 || value > 512 || (value & (value - 1)) != 0) {
        return reader.FailAt(column, std::string(what) + " " + std::to_string(value) +
                                         " is not a power of two from 1 to 512");
    }
    side = int(value);
    return true;
}

// Sets the channel bits of the target byte, red 0x80, green 0x40 and blue 0x20, and 0x10 for 'bit
// 4'. The low bits are left for the layer number, which Operation adds. 'no channels' sets nothing
// and is still required in words, so its branch is empty on purpose.
bool ReadChannels(LineReader& reader, u8& targetByte) {
    if (reader.Accept("all channels")) {
        targetByte |= 0xE0;
    } else if (reader.Accept("no channels")) {
    } else if (reader.Accept("channels")) {
        bool first = true;
        for (;;) {
            // The comma may lead to another colour or to the next operand, and only the word after
            // it tells. In 'channels red, green, passes 3' red and green make 0xC0; the probe then
            // meets 'passes', and the loop ends with reader still before that comma, which
            // ReadOperands expects to find.
            LineReader probe = reader;
            if (!first && !probe.Accept(",")) {
                break;
            }
            const int column = (probe.SkipSpaces(), probe.Column());
            const std::string colour = probe.Word();
            u8 bit = 0;
            for (const auto& [name, mask] :
                 {std::pair{"red", 0x80}, {"green", 0x40}, {"blue", 0x20}}) {
                if (strcasecmp(colour.c_str(), name) == 0) {
                    bit = u8(mask);
                }
            }
            if (bit == 0) {
                if (first) {
                    return reader.FailAt(column, "expected red, green or blue after 'channels'");
                }
                break;
            }
            if (targetByte & bit) {
                return reader.FailAt(column, Shown(colour) + " is named twice");
            }
            targetByte |= bit;
            reader = probe;
            first = false;
        }
    } else {
        return reader.Fail("expected 'all channels', 'no channels' or 'channels' and their "
                           "names, found " +
                           reader.Found());
    }
    // Tried on a copy for the same reason: a comma that does not lead to 'bit 4' belongs to the
    // next operand.
    LineReader probe = reader;
    if (probe.Accept(",") && probe.Accept("bit 4")) {
        targetByte |= 0x10;
        reader = probe;
    }
    return true;
}

bool ReadGradient(LineReader& reader, const char* label, ColorGradient& gradient) {
    gradient.keyCount = 0;
    for (;;) {
        const int column = (reader.SkipSpaces(), reader.Column());
        // Tested before a key is read, so the store below cannot run past the end of keys.
        if (gradient.keyCount == ColorGradient::kMaxKeys) {
            return reader.FailAt(column, std::string(label) + " holds at most 16 keys");
        }
        long position = 0;
        u32 colour = 0;
        if (!reader.Number(0, 255, "a key position", position) ||
            !reader.Expect(":", "after a key position, ") ||
            !reader.Colour("the key's colour", colour)) {
            return false;
        }
        gradient.keys[gradient.keyCount++] = {u8(position), u8(colour >> 16), u8(colour >> 8),
                                              u8(colour)};
        // Another key follows where a comma stands before a number.
        LineReader probe = reader;
        // A digit after the comma always means another key. In '0: #FFFFFF, 255: #000000, scale
        // 20' the first comma goes on to 255 and the second is left for scale. An operand that
        // begins with a number, as a size or a count of bits does, can therefore not follow a
        // gradient in a row of the table.
        if (!probe.Accept(",") || (probe.SkipSpaces(), !IsDigit(probe.Peek()))) {
            return true;
        }
        reader = probe;
    }
}

// LABEL=V1,V2,... (or LABEL V for a single byte).
bool ReadBytes(LineReader& reader, const OperandField& field, const std::string& context,
               DecodedOperation& op) {
    const std::string label = field.label;
    if (!reader.Expect(label, context) ||
        (field.repeat > 1 && !reader.Expect("=", context + "after " + label + ", "))) {
        return false;
    }
    // The values go to consecutive places of op.bytes from field.slot on. A field that repeats
    // three times from slot 2 fills bytes 2, 3 and 4, each checked against the same range.
    for (int i = 0; i < field.repeat; ++i) {
        long value = 0;
        if ((i > 0 && !reader.Expect(",", context + "in " + label + ", ")) ||
            !reader.Number(field.minimum, field.maximum, label, value)) {
            return false;
        }
        op.bytes[field.slot + i] = u8(value);
    }
    return true;
}

// N LABEL: the count of the bitmap's bytes that follow, which the size fixes.
bool ReadBitsCount(LineReader& reader, const OperandField& field, const std::string& context,
                   const DecodedOperation& op, long& bitBytes) {
    const std::string label = field.label;
    const int column = (reader.SkipSpaces(), reader.Column());
    if (!reader.Number(0, 1L << 30, "the number of " + label, bitBytes) ||
        !reader.Expect(label, context)) {
        return false;
    }
    // Sides are powers of two, so a width of at least 8 makes every row a whole number of bytes.
    // BitRow depends on this, as it starts each row on a fresh byte.
    if (op.width < 8) {
        return reader.FailAt(column, context + "width " + std::to_string(op.width) +
                                         " is narrower than 8 pixels");
    }
    // One bit per pixel: 16 x 8 takes 16 bytes. The size has to be in op by now, so a row of the
    // table must list its Size operand before its Bits.
    const long needed = long(op.width) * op.height / 8;
    if (bitBytes != needed) {
        return reader.FailAt(column, context + std::to_string(op.width) + " x " +
                                         std::to_string(op.height) + " takes " +
                                         std::to_string(needed) + " " + label + ", not " +
                                         std::to_string(bitBytes));
    }
    return true;
}

// One operand after its comma, by its kind.
bool ReadOperand(LineReader& reader, const OperandField& field, const std::string& context,
                 DecodedOperation& op, long& bitBytes) {
    const std::string label = field.label;
    switch (field.kind) {
    case OperandKind::Size:
        return PowerOfTwoSide(reader, "width", op.width) && reader.Expect("x", context) &&
               PowerOfTwoSide(reader, "height", op.height);
    // Both numbers share one label, so 'cells 4 x 8' gives countAcross 4 and countDown 8.
    case OperandKind::Count: {
        long across = 0, down = 0;
        if (!reader.Expect(label, context) || !reader.Number(1, 16, label, across) ||
            !reader.Expect("x", context) || !reader.Number(1, 16, label, down)) {
            return false;
        }
        op.countAcross = u8(across);
        op.countDown = u8(down);
        return true;
    }
    case OperandKind::Colour:
        return reader.Expect(label, context) && reader.Colour(label, op.colours[field.slot]);
    case OperandKind::Gradient:
        return reader.Expect(label, context) && ReadGradient(reader, field.label, op.gradient);
    case OperandKind::Layer: {
        long source = 0;
        if (!reader.Expect(label, context) || !reader.Number(0, kMaxLayerIndex, label, source)) {
            return false;
        }
        op.source = u8(source);
        return true;
    }
    case OperandKind::Bytes:
        return ReadBytes(reader, field, context, op);
    case OperandKind::Word: {
        long value = 0;
        if (!reader.Expect(label, context) || !reader.Number(0, 65535, label, value)) {
            return false;
        }
        op.word = u16(value);
        return true;
    }
    // Only the count is read here. The bits themselves stand on the following lines and are
    // gathered by Assembler::BitRow.
    case OperandKind::Bits:
        return ReadBitsCount(reader, field, context, op, bitBytes);
    }
    return true;
}

// The operands of op's row, each after its comma, as FormatOperation writes them.
bool ReadOperands(LineReader& reader, DecodedOperation& op, long& bitBytes) {
    // The table is indexed by opcode, so a row has to stand at the index that its own opcode field
    // gives.
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    const std::string context = std::string(row.name) + ": ";
    for (const OperandField& field : row.Operands()) {
        const std::string label = field.label;
        const std::string shown = field.kind == OperandKind::Size   ? std::string("W x H")
                                  : field.kind == OperandKind::Bits ? "N " + label
                                                                    : label;
        // A line that ends early is told apart from one with a wrong operand, so the message can
        // name what is missing.
        if (reader.AtEnd()) {
            return reader.Fail(context + "the line ends before its " + shown);
        }
        if (!reader.Expect(",", context + "before " + shown + ", ") ||
            !ReadOperand(reader, field, context, op, bitBytes)) {
            return false;
        }
    }
    // Catches leftovers such as an operand too many, which would otherwise be dropped without a
    // word.
    if (!reader.AtEnd()) {
        return reader.Fail(context + "unexpected " + reader.Found() + " after its last operand");
    }
    return true;
}

// A Bitmap whose rows of bits are still being read.
struct PendingBits {
    DecodedOperation op;
    int line = 0;
    int column = 0;
    // Counts complete rows. BitRow compares it with op.height to refuse a surplus row, and
    // FinishBits to find missing ones.
    int rows = 0;
    std::vector<u8> bits;
};

// Carries what outlives a single line: the operations encoded so far, the place of each, the
// stated length and a Bitmap still short of its rows. It writes into the caller's Assembly through
// a reference, so that object must live at least as long. Line is called for each line in order
// and Finish once after them, neither again after one has returned false.
class Assembler {
public:
    explicit Assembler(Assembly& assembly) : assembly(assembly) {}

    // The order of the tests matters. Blank lines return first, so they may stand between the rows
    // of a Bitmap. Rows of bits come next, and any other line closes an open Bitmap before it is
    // read itself, which keeps the encoded operations in the order of the text.
    bool Line(std::string_view text, int number) {
        LineReader reader(text, number);
        if (reader.AtEnd()) {
            return true;
        }
        if (IsBitRow(text)) {
            return BitRow(text, number);
        }
        if (pending && !FinishBits(number)) {
            return false;
        }
        // Accept compares only these six letters, so a line whose operation had a name beginning
        // with 'length' would be taken for a length line.
        if (reader.Accept("length")) {
            return LengthLine(reader, number);
        }
        return Operation(reader, number);
    }

    bool Finish(int lines) {
        // Rows missing at the end of the text are reported on the line after the last one, where
        // the next row would stand.
        if (pending && !FinishBits(lines + 1)) {
            return false;
        }
        // Taken before the insertions, since the length word does not count its own four bytes.
        // They go in front with the lowest byte first: 300 bytes of operations give 2C 01 00 00.
        const u32 length = u32(ops.size());
        for (int i = 0; i < 4; ++i) {
            ops.insert(ops.begin() + i, u8(length >> (8 * i)));
        }
        assembly.script = std::move(ops);
        if (statedLength >= 0 && u32(statedLength) != length) {
            assembly.warnings.push_back({lengthLine, 0,
                                         "the length line says " + std::to_string(statedLength) +
                                             "; the operations make " + std::to_string(length) +
                                             " bytes, which the length word gets"});
        }
        // Has to come last, because it walks assembly.script with the length word in place.
        return Review();
    }

    AsmProblem problem;

private:
    bool LengthLine(LineReader& reader, int number) {
        // Also refuses a second length line, as statedLength is -1 only until the first has been
        // read.
        if (!assembly.lines.empty() || pending || statedLength >= 0) {
            return Fail(number, 1, "the length line belongs before the first operation");
        }
        if (!reader.Number(0, 0x7FFFFFFF, "the length", statedLength)) {
            problem = reader.problem;
            return false;
        }
        if (!reader.AtEnd()) {
            return Fail(number, reader.Column(),
                        "unexpected " + reader.Found() + " after the length");
        }
        lengthLine = number;
        return true;
    }

    bool Operation(LineReader& reader, int number) {
        // The offset in front, if any, is not read: the operations before fix it.
        reader.SkipSpaces();
        while (IsDigit(reader.Peek())) {
            reader.Skip();
        }
        // Saved after the offset is skipped, so that later problems with this operation, even
        // those found after the whole text is read, point at its name.
        const int column = (reader.SkipSpaces(), reader.Column());
        const std::string name = reader.Word();
        DecodedOperation op;
        const OpcodeInfo* row = nullptr;
        for (const OpcodeInfo& candidate : kOpcodeTable) {
            if (strcasecmp(candidate.name, name.c_str()) == 0) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            if (name.empty()) {
                return Fail(number, column, "expected an operation, found " + reader.Found());
            }
            std::vector<std::string> names;
            for (const OpcodeInfo& candidate : kOpcodeTable) {
                names.emplace_back(candidate.name);
            }
            const std::string guess = DidYouMean(name, names);
            return Fail(number, column,
                        "no operation is called '" + Shown(name) + "'" +
                            (guess.empty() ? " (vantor texture ops lists them)" : guess));
        }
        op.opcode = row->opcode;
        long layer = 0;
        long bitBytes = 0;
        const std::string context = std::string(row->name) + ": ";
        if (!reader.Expect("->", context) || !reader.Expect("layer", context) ||
            !reader.Number(0, kMaxLayerIndex, "the target layer", layer) ||
            !reader.Expect(",", context) || !ReadChannels(reader, op.targetByte) ||
            !ReadOperands(reader, op, bitBytes)) {
            problem = reader.problem;
            return false;
        }
        // The layer joins the channel bits in one byte: layer 3 with red and green gives 0xC0 | 3,
        // or 0xC3.
        op.targetByte |= u8(layer);
        // lines and columns grow together, one entry per operation, and a Bitmap gets its entry
        // here although its bytes are made later. Review relies on that to turn an operation's
        // index into a place in the text.
        assembly.lines.push_back(number);
        columns.push_back(column);
        // Only a Bits operand sets bitBytes, and its count is never 0 once ReadBitsCount has
        // accepted it, so this picks out the operations that must wait for rows.
        if (bitBytes > 0) {
            pending = true;
            bitmap = {op, number, column, 0, {}};
            return true;
        }
        return Encode(op, number, column);
    }

    bool BitRow(std::string_view text, int number) {
        if (!pending) {
            return Fail(number, 1, "a row of bits, but no Bitmap above it is waiting for one");
        }
        const int width = bitmap.op.width;
        // pending stays true after the last row until another kind of line arrives, which is how a
        // row too many can be named as such here.
        if (bitmap.rows == bitmap.op.height) {
            return Fail(number, 1,
                        "Bitmap on line " + std::to_string(bitmap.line) + " has all its " +
                            std::to_string(bitmap.op.height) + " rows already");
        }
        int x = 0;
        u8 byte = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsSpace(text[i])) {
                continue;
            }
            if (x == width) {
                return Fail(number, int(i) + 1,
                            "a row of this Bitmap has " + std::to_string(width) +
                                " bits, not more");
            }
            // The leftmost pixel ends up in the highest bit: '#.#.....' gives 10100000, or A0.
            // Blanks are skipped and do not count towards the width.
            byte = u8(byte << 1 | (text[i] == kBitSet ? 1 : 0));
            if (++x % 8 == 0) {
                bitmap.bits.push_back(byte);
                byte = 0;
            }
        }
        // The column is one past the end of the row, where the next bit was expected.
        if (x < width) {
            return Fail(number, int(text.size()) + 1,
                        "a row of this Bitmap has " + std::to_string(width) + " bits, not " +
                            std::to_string(x));
        }
        ++bitmap.rows;
        return true;
    }

    // The number passed in is used only for missing rows; a refusal by the encoder is reported at
    // the Bitmap's own line and column.
    bool FinishBits(int number) {
        pending = false;
        if (bitmap.rows < bitmap.op.height) {
            return Fail(number, 0,
                        "Bitmap on line " + std::to_string(bitmap.line) + " needs " +
                            std::to_string(bitmap.op.height) + " rows of bits (" + kBitSet +
                            " and " + kBitClear + ") below it, found " +
                            std::to_string(bitmap.rows) +
                            " (vantor texture disasm --bits prints "
                            "them)");
        }
        // op only borrows the bits, so the pointer is set here, once the vector has stopped
        // growing and can no longer move its storage, and is used at once by Encode.
        bitmap.op.bits = bitmap.bits.data();
        bitmap.op.bitBytes = u32(bitmap.bits.size());
        return Encode(bitmap.op, bitmap.line, bitmap.column);
    }

    // The row's checks that involve more than one operand are the encoder's.
    bool Encode(const DecodedOperation& op, int number, int column) {
        ScriptError error;
        std::vector<u8> bytes;
        if (!EncodeOperation(op, bytes, &error)) {
            return Fail(number, column, error.message);
        }
        ops.insert(ops.end(), bytes.begin(), bytes.end());
        return true;
    }

    // The limits that depend on the layers' sizes, on the line of the operation.
    bool Review() {
        ScriptWalk walk(assembly.script.data());
        DecodedOperation op;
        ScriptError error;
        // Counts the operations that pass, which makes it the index of the one that fails: after
        // two good ones it is 2, and lines[2] and columns[2] give the place of the third.
        std::size_t index = 0;
        while (walk.Next(op, error)) {
            ++index;
        }
        if (!error.failed) {
            return true;
        }
        return Fail(assembly.lines[index], columns[index], error.message);
    }

    bool Fail(int line, int column, const std::string& message) {
        problem = {line, column, message};
        return false;
    }

    Assembly& assembly;
    // Holds the encoded operations without the length word until Finish adds it and moves the
    // whole into assembly.script.
    std::vector<u8> ops;
    std::vector<int> columns;
    // -1 means that no length line has been read; 0 is a length that a line may state.
    long statedLength = -1;
    int lengthLine = 0;
    bool pending = false;
    PendingBits bitmap;
};

} // namespace

// Starts from an empty Assembly, so nothing from an earlier call remains. When it returns false,
// error holds the problem and assembly may be partly filled.
bool AssembleScript(std::string_view text, Assembly& assembly, AsmProblem& error) {
    assembly = Assembly{};
    Assembler assembler(assembly);
    int number = 0;
    std::size_t start = 0;
    // A newline at the very end does not open another line, so 'a\nb\n' has two lines, just as
    // 'a\nb' has. Empty lines in between are counted, which keeps the numbers those of an editor.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Lines ending in CR LF lose the CR here; it is not a blank to IsSpace and would otherwise
        // be reported as unexpected text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++number;
        if (!assembler.Line(WithoutComment(line), number)) {
            error = assembler.problem;
            return false;
        }
        start = end + 1;
    }
    if (!assembler.Finish(number)) {
        error = assembler.problem;
        return false;
    }
    return true;
}
