/*
 * Writes two manual pages as roff source, one built largely from the command tables and one from
 * fixed text that takes in only the version. RunManualCommand reads the command line and hands its
 * operand to PrintManualPage, which chooses the page by exact name. Prose goes through PrintText,
 * which escapes each line with Roff, while strings given straight to fputs or fprintf are roff
 * already and carry their own escapes. A piece of text must take just one of these two ways, or
 * its backslashes and minus signs come out wrong.
 */
#include "ManualPages.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "Commands.h"
#include "vantor/cli/CommandLine.h"

namespace {

// One line of text as roff reads it: a backslash is written \e, a minus \- (so that
// an option copied from the page is still an option), and a line that would start
// with a request character is guarded.
std::string Roff(const std::string& text) {
    std::string out;
    // The guard \& prints nothing but takes the first place on the line, so ".tga files" goes out
    // as "\&.tga files" and is not read as a request.
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) {
        out = "\\&";
    }
    // One pass over the input, so the backslashes added here are not escaped again: "--at" becomes
    // "\-\-at".
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// A usage text of the tables, lines of at most 80 columns: prose flows as roff fills
// it, a blank line starts a paragraph, and indented lines (examples) stay as they are.
void PrintText(const char* text, std::FILE* out) {
    std::istringstream lines(text);
    // True while a no-fill block is open. Requests are written only where the indentation changes,
    // so a run of indented lines shares one block.
    bool literal = false;
    std::fputs(".PP\n", out);
    for (std::string line; std::getline(lines, line);) {
        // An empty line does not count as indented: a blank line between two examples closes the
        // first block, and the next indented line opens another.
        const bool indented = !line.empty() && line[0] == ' ';
        if (indented != literal) {
            std::fputs(indented ? ".PP\n.nf\n" : ".fi\n", out);
            literal = indented;
        }
        if (line.empty()) {
            std::fputs(".PP\n", out);
        } else {
            std::fprintf(out, "%s\n", Roff(line).c_str());
        }
    }
    // Text that ends on an indented line would otherwise leave no-fill mode on for whatever the
    // page prints next.
    if (literal) {
        std::fputs(".fi\n", out);
    }
}

void PrintCommandSection(const CommandSpec& spec, std::FILE* out) {
    std::fprintf(out, ".SS \"vantor %s\"\n", spec.path);
    std::fprintf(out, ".B vantor %s\n", Roff(spec.path).c_str());
    // An empty synopsis would write an empty line, which roff shows as vertical space.
    if (spec.synopsis[0] != '\0') {
        std::fprintf(out, "%s\n", Roff(spec.synopsis).c_str());
    }
    // The tables hold summaries as lower-case phrases without a full stop. The capital goes into a
    // copy, so the table stays as it is, and the stop comes from the format below.
    std::string summary = spec.summary;
    summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
    std::fprintf(out, ".PP\n%s.\n", Roff(summary).c_str());
    // .TP takes the whole next line as the tag, so the name and its value must stay on one line,
    // and the newline before the help text starts the indented body. An option without a value
    // gives just "\fB\-\-header\fR".
    for (const OptionSpec& option : spec.options) {
        std::fprintf(out, ".TP\n\\fB%s\\fR", Roff(option.name).c_str());
        if (option.value != nullptr) {
            std::fprintf(out, " \\fI%s\\fR", Roff(option.value).c_str());
        }
        std::fprintf(out, "\n%s\n", Roff(OptionHelp(option)).c_str());
    }
    if (spec.details != nullptr) {
        PrintText(spec.details, out);
    }
}

void PrintVantorPage(std::FILE* out) {
    // The empty third field of .TH is the date. Left adjustment and .nh keep roff from stretching
    // lines or hyphenating words at a line end, which would garble option names.
    std::fprintf(out,
                 ".TH VANTOR 1 \"\" \"vantor %s\" \"Brevanti\"\n.ad l\n.nh\n"
                 ".SH NAME\nvantor \\- the maker's tool for the Brevanti show\n"
                 ".SH SYNOPSIS\n",
                 BREVANTI_VERSION);
    // The .br after each entry keeps the filled text from running one command into the next:
    // "image convert" gives its bold name, then "IN OUT", then the break.
    for (const CommandSpec* spec : AllCommandSpecs()) {
        std::fprintf(out, ".B vantor %s\n%s\n.br\n", Roff(spec->path).c_str(),
                     Roff(spec->synopsis).c_str());
    }
    // Dispatch answers these three itself, before it looks at ToolCommands, so they are written by
    // hand here, with their minus signs already escaped.
    std::fputs(".B vantor help\n[COMMAND [SUBCOMMAND]]\n.br\n"
               ".B vantor \\-\\-help\n.br\n.B vantor \\-\\-version\n",
               out);
    std::fputs(".SH DESCRIPTION\n", out);
    // Plain text, since PrintText does the escaping. A line that began with a space would be set
    // as an example instead of flowing with the paragraph.
    PrintText("vantor renders the show's texture scripts, reads and converts its pictures,\n"
              "reads, makes and draws its scene files, plays the show in a window with the\n"
              "clock in the maker's hands, captures it offscreen to frames, sound and video,\n"
              "and times it.\n"
              "\n"
              "Every command takes --opt VALUE and --opt=VALUE; -- ends the options; an\n"
              "option given twice is refused unless it repeats; --help anywhere prints the\n"
              "command's usage. A wrong argument prints the reason (with the name most likely\n"
              "meant, when one is close), the command's usage line and where the rest is,\n"
              "and exits 2. Times (--seek, --at, --from, --to) are seconds, M:SS or H:MM:SS,\n"
              "each with a fraction.\n",
              out);
    std::fputs(".SH COMMANDS\n", out);
    for (const CommandSpec* spec : AllCommandSpecs()) {
        PrintCommandSection(*spec, out);
    }
    std::fputs(".SH EXIT STATUS\n", out);
    PrintText("0 on success; 1 when a file cannot be read or written or the show cannot run;\n"
              "2 on wrong arguments; 130 when interrupted (Ctrl-C, SIGTERM, SIGHUP).\n",
              out);
    std::fputs(".SH FILES\n", out);
    PrintText("The show's data is found as the show finds it: data/ in the working folder,\n"
              "beside the program, or PREFIX/share/brevanti/data once installed.\n",
              out);
    std::fputs(".SH SEE ALSO\n.BR brevanti (6)\n", out);
}

void PrintBrevantiPage(std::FILE* out) {
    // Nothing but the version is filled in on this page, so a change in the show's keys, exit
    // codes or data folders has to be carried over by hand.
    std::fprintf(out,
                 ".TH BREVANTI 6 \"\" \"brevanti %s\" \"Brevanti\"\n.ad l\n.nh\n"
                 ".SH NAME\nbrevanti \\- a self-running real-time audiovisual show\n"
                 ".SH SYNOPSIS\n.B brevanti\n.SH DESCRIPTION\n",
                 BREVANTI_VERSION);
    PrintText("A show by Selvane in a 640 x 480 OpenGL window: a tracker-module song and four\n"
              "timed parts over 161 seconds (a title sequence, a DNA helix, the logo over a\n"
              "tunnel, a cube under the greetings and credits), with textures generated at\n"
              "start-up. It reads no command line and ends by itself at the end of the show.\n"
              "\n"
              "It runs fullscreen when the display offers exactly 640 x 480 at 32 bits per\n"
              "pixel, and in a window at the top-left corner otherwise.\n",
              out);
    std::fputs(".SH KEYS\n.TP\n.B Esc\nends the show.\n.TP\n.B F12\n"
               "toggles a frame-rate readout in the window title.\n",
               out);
    PrintText("Closing the window ends the show too. SIGINT, SIGTERM and SIGHUP end it as Esc\n"
              "does, and then the program ends by that signal; a second signal ends it at once.\n",
              out);
    std::fputs(".SH EXIT STATUS\n", out);
    PrintText("0 when the show ends (Esc, the window closed, or its end); 1 with no display,\n"
              "when its window cannot be made or the window system fails; 130, 143 and 129\n"
              "after SIGINT, SIGTERM and SIGHUP.\n",
              out);
    std::fputs(".SH FILES\n", out);
    PrintText("The song, the pictures, the font and the scenes are read from data/ in the\n"
              "working folder when it has one, else from the data/ beside the program, else\n"
              "from PREFIX/share/brevanti/data. A missing file leaves its piece out and the\n"
              "rest plays.\n",
              out);
    std::fputs(".SH SEE ALSO\n.BR vantor (1)\n", out);
}

} // namespace

// One string with the names parted by a space. A new page has to be added here, in
// PrintManualPage, and in the synopsis and error message of the manual command.
const char* ManualPageNames() {
    return "vantor brevanti";
}

// The name is compared before anything is written, so a false result leaves the stream untouched
// and the caller can still report a wrong argument.
bool PrintManualPage(const std::string& name, std::FILE* out) {
    if (name == "vantor") {
        PrintVantorPage(out);
        return true;
    }
    if (name == "brevanti") {
        PrintBrevantiPage(out);
        return true;
    }
    return false;
}

namespace {
const OperandSpec kManualOperands[] = {
    {"PAGE", Completion::None},
};
} // namespace

const CommandSpec kManualCommand = {
    "manual",
    "vantor|brevanti",
    "print the manual page vantor(1) or brevanti(6) in roff (man -l reads it; the install "
    "puts both where man finds them)",
    {},
    kManualOperands,
};

int RunManualCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    // Skips the word "manual" itself. A result of 0 or more is an exit code that ends the command
    // here; the operands are used only after a negative one.
    const int early = ReadCommandLine(kManualCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    if (!PrintManualPage(arguments.Operands()[0], console.out)) {
        return WrongArgument(kManualCommand, console,
                             "no manual page '" + arguments.Operands()[0] +
                                 "': vantor or brevanti");
    }
    return 0;
}
