/*
 * Turns a quillmark-cli command line into one run of a command. Run() parses the arguments against
 * the table in Commands(), answers --help and --version itself, checks --today and --json, then
 * builds a Context and calls the function of the chosen row with it. The Context holds what a
 * command works with: the options, the streams, a platform whose messages go to the error stream,
 * the session state and the catalogue. A command that works on a diary needs LoadCatalogue()
 * before ChooseDiary(), because the choice uses the storage directory and the slots left by the
 * scan. Password line and input text can come from the same stream, so the password has to be
 * taken off it first.
 */
#include "cli/cli.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <istream>
#include <iterator>
#include <ostream>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/formats/open_entry.h"
#include "core/shell/catalogue.h"
#include "core/shell/diary_check.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"
#include "core/storage/seal_store.h"
#include "platform/os/directories.h"
#include "platform/os/editor.h"
#include "platform/os/process_setup.h"

namespace cli {
namespace {

// One row of the command table. Parse() looks up the command's own options only in the chosen row,
// so the same name can behave differently from command to command: --keyword is a plain flag for
// find, but takes a value, and may be repeated, for details.
struct CommandInfo {
    const char* name;
    int (*run)(Context&);
    int operands;  // exact number of operands
    std::set<std::string> values;
    std::set<std::string> flags;
    // For --help: the command's arguments and options, and what it does in
    // a few words. Without them, --help spells the options out from the sets.
    const char* arguments = nullptr;
    // A line break inside the text is printed as it stands, so a longer summary carries the
    // indentation of its second line itself.
    const char* summary = nullptr;
    // Kept apart from `values` because Parse() treats a second use differently: here the values
    // are collected in order, there it is a usage error. It stands last with a default so that a
    // row without such options can leave it out.
    std::set<std::string> repeated = {};  // value options that may be given more than once
};

// The one list of commands: parsing, --help, the usage note and the manual
// page are all made from it.
const std::vector<CommandInfo>& Commands() {
    // One row per command reads better than one line per field.
    // clang-format off
    static const std::vector<CommandInfo> commands = {
        {"list", CommandList, 0, {}, {}, "",
         "every catalogued diary: file, entries, owner"},
        {"create", CommandCreate, 1, {}, {}, "NAME",
         "creates a diary and prints its file name"},
        {"write", CommandWrite, 0, {}, {"--append", "--edit"}, "--diary D [--append | --edit]",
         "writes standard input into the newest entry, as the desktop program does; with --edit,\n"
         "      the entry's text edited in $VISUAL or $EDITOR instead"},
        {"show", CommandShow, 0, {"--date", "--record"}, {"--all"},
         "--diary D [--date mm-dd-yyyy | --record N | --all]",
         "prints entries (without a choice, the newest)"},
        {"header", CommandHeader, 1, {}, {}, "FILE",
         "prints and checks a data file's header"},
        {"verify", CommandVerify, 0, {}, {}, "[--diary D]",
         "checks every diary of the storage directory, or one diary and its seal, one line per problem"},
        {"seal", CommandSeal, 0, {}, {}, "--diary D",
         "seals a protected diary: strong encryption, past days nobody can silently change"},
        {"unseal", CommandUnseal, 0, {}, {}, "--diary D",
         "turns a sealed diary back into the classic form"},
        {"backup", CommandBackup, 0, {"--to"}, {}, "--diary D --to DIR",
         "copies the data file to DIR as \"Backup To Floppy\" does"},
        {"spell", CommandSpell, 0, {}, {}, "",
         "prints each unknown word of standard input once, in small letters"},
        {"learn", CommandLearn, 1, {}, {}, "WORD",
         "adds a word to the learned-words list"},
        {"find", CommandFind, 1, {"--from", "--to"}, {"--match-case", "--keyword"},
         "--diary D TEXT [--match-case] [--keyword] [--from DATE --to DATE]",
         "finds entries by text or keyword, one line per hit: date TAB record"},
        {"details", CommandDetails, 0, {"--date", "--bookmark", "--encrypted"}, {"--clear-keywords"},
         "--diary D --date DATE [--bookmark TEXT] [--keyword WORD]... [--clear-keywords] [--encrypted yes|no]",
         "reads or edits an entry's bookmark, keywords and cipher flag", {"--keyword"}},
        {"scratchpad", CommandScratchpad, 0, {}, {"--set"}, "--diary D [--set]",
         "prints the scratchpad, or with --set stores standard input as the note"},
        {"export", CommandExport, 0, {"--to", "--from", "--until", "--format"},
         {"--plain", "--password-protect", "--text", "--overwrite", "--allow-unsealed"},
         "--diary D --to FILE [--from DATE] [--until DATE] [--plain] [--password-protect] [--text] [--overwrite] [--allow-unsealed]\n"
         "  export --diary D --format F --to PATH [--from DATE] [--until DATE] [--allow-unsealed]",
         "exports a range of entries to an exchange file; with --format, every entry (or the range)\n"
         "      to markdown, json, html, text (UTF-8) or rednotebook (PATH a directory)"},
        {"import", CommandImport, 0, {"--from", "--format"}, {"--no-merge", "--plain", "--skip-too-long"},
         "--diary D --from FILE [--no-merge] [--plain] [--skip-too-long]\n"
         "  import --diary D --format F --from PATH [--no-merge] [--plain]",
         "merges an exported entries file into the diary; with --format, a file of json (ours),\n"
         "      markdown, text, rednotebook (PATH a data directory), jrnl or dayone (their JSON exports)"},
        {"convert", CommandConvert, 1, {"--name"}, {}, "FILE.qmu [--name NAME]",
         "converts a diary of the previous version and prints the new file name"},
        {"print", CommandPrint, 0, {"--pdf", "--from", "--to"}, {"--all", "--current", "--colors"},
         "--diary D --pdf OUT.pdf [--all | --current | --from DATE --to DATE] [--colors]",
         "prints entries to a PDF file as the print dialog does"},
        {"stats", CommandStats, 0, {}, {}, "--diary D",
         "entries, words, writing days per month and the longest run of days in a row"},
        {"completion", CommandCompletion, 1, {}, {}, "bash|zsh",
         "prints the shell completion script: source <(quillmark-cli completion bash)"},
    };
    // clang-format on
    return commands;
}

// Commands of the desktop program that this tool does not offer yet.
const std::set<std::string>& LaterCommands() {
    static const std::set<std::string> later = {};
    return later;
}

// Parse() needs this set before it knows the command, to step over the values of these options
// while it looks for the command word. An option added here also needs its entry in
// kGlobalOptions, since --help prints that table and not this set.
const std::set<std::string> kGlobalValues = {"--storage", "--program-dir", "--today", "--diary",
                                             "--settings"};
const std::set<std::string> kGlobalFlags = {"--password-stdin", "--json"};
// The commands whose output --json gives as one JSON document.
const std::set<std::string> kJsonCommands = {"list",   "show",   "find", "details",
                                             "header", "verify", "stats"};

// Value options that name a file or directory, per command, for completion.
const std::set<std::pair<std::string, std::string>> kPathValues = {
    {"export", "--to"}, {"import", "--from"}, {"backup", "--to"}, {"print", "--pdf"}};

// The formats a --format takes, blank-separated.
std::string Words(const std::string& commaList) {
    std::string words;
    for (char ch : commaList) {
        if (ch != ',') words += ch;
    }
    return words;
}

// A bash completion function made from the command table; zsh takes it
// through bashcompinit.
std::string CompletionScript(bool zsh) {
    // Sets are walked in sorted order, so the script comes out the same on each run whatever order
    // the options are written in above.
    std::string globals;
    for (const std::string& v : kGlobalValues) globals += v + " ";
    for (const std::string& f : kGlobalFlags) globals += f + " ";
    globals += "--help --version";
    std::string commands;
    for (const CommandInfo& c : Commands())
        commands += std::string(commands.empty() ? "" : " ") + c.name;
    std::string script = "# completion for quillmark-cli, made by \"quillmark-cli completion ";
    // zsh has to load bashcompinit before the `complete` call at the end of the script means
    // anything to it; the rest of the script is the same for both shells.
    script += zsh ? "zsh\"\nautoload -U +X bashcompinit && bashcompinit\n" : "bash\"\n";
    // The generated loop looks for the command word much as Parse() does: a global option that
    // takes a value skips the following word too. In `--diary list show` the word `list` is
    // therefore the diary, and `show` is the command.
    script +=
        "_quillmark_cli() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local command= options= i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "            ";
    // Joins the options into one case pattern: --diary|--program-dir|--settings|--storage|--today.
    std::string valueCase;
    for (const std::string& v : kGlobalValues) valueCase += (valueCase.empty() ? "" : "|") + v;
    script +=
        valueCase +
        ") ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) command=${COMP_WORDS[i]}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    case $command:$prev in\n"
        "        *:--storage|*:--program-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "        *:--settings) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
        "        export:--format) COMPREPLY=($(compgen -W \"" +
        Words(core::ExportFormatNames()) +
        "\" -- \"$cur\")); return ;;\n"
        "        import:--format) COMPREPLY=($(compgen -W \"" +
        Words(core::ImportFormatNames()) + "\" -- \"$cur\")); return ;;\n";
    // These patterns return from the shell function before any option words are offered, so after
    // `export --to` only file names come up. The command is part of the pattern because the same
    // option can mean something else elsewhere: `find --to` takes a date and gets no file names.
    for (const auto& [command, option] : kPathValues) {
        script += "        " + command + ":" + option +
                  ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    }
    // As long as no command word has been found, `command` is empty and the command names
    // themselves are offered.
    script += "    esac\n    case $command in\n        '') options=\"" + commands + "\" ;;\n";
    for (const CommandInfo& c : Commands()) {
        std::string own;
        for (const std::string& v : c.values) own += " " + v;
        for (const std::string& f : c.flags) own += " " + f;
        // Without the repeated options, `details` would not offer its --keyword.
        for (const std::string& r : c.repeated) own += " " + r;
        // This command has no options of its own, so the two words it accepts as its operand are
        // offered in their place.
        if (std::string_view(c.name) == "completion") own = " bash zsh";
        // Each word was added with a blank before it, and the first blank is cut off here. An
        // empty list has to start at 0, since substr(1) on an empty string throws
        // std::out_of_range.
        script += "        " + std::string(c.name) + ") options=\"" +
                  own.substr(own.empty() ? 0 : 1) + "\" ;;\n";
    }
    script +=
        "    esac\n"
        "    COMPREPLY=($(compgen -W \"$options " +
        globals +
        "\" -- \"$cur\"))\n"
        "}\n"
        "complete -F _quillmark_cli quillmark-cli\n";
    return script;
}

// The global options, for --help: name, value, meaning.
struct GlobalOption {
    const char* name;
    const char* value;
    const char* meaning;
};
// Only --help reads this table; parsing goes by kGlobalValues and kGlobalFlags. An empty value
// marks an option that takes none. --help and --version are in neither set because Parse() catches
// them before it looks at options.
const GlobalOption kGlobalOptions[] = {
    {"--storage", "DIR",
     "the storage directory (default: the settings store's FileAccess/Directory, else the "
     "user's data directory, as the desktop program)"},
    {"--program-dir", "DIR",
     "where the word lists, the graphics and the help file live (default: share/quillmark "
     "beside the tool's bin directory, or the build's progdir)"},
    {"--today", "mm-dd-yyyy", "the date taken as today (default: the system clock)"},
    {"--diary", "D", "the diary: its owner's name or its data file name, such as D0000001.qmd"},
    {"--settings", "FILE", "the settings store (default: the user's LarkspireQuillmark.ini)"},
    {"--password-stdin", "", "the password is the first line of standard input"},
    {"--json", "",
     "list, show, find, details, header, verify and stats print one JSON document (UTF-8, dates "
     "yyyy-mm-dd; docs/cli-json.md)"},
    {"--help", "", "prints this help and ends"},
    {"--version", "", "prints the version and ends"},
};

// A command's arguments as --help shows them: its own words, else spelled
// out from its table row.
std::string ArgumentsOf(const CommandInfo& info) {
    // An empty string is an answer too: `list` takes no arguments and shows none. Only a null
    // pointer leads to the text made from the sets.
    if (info.arguments != nullptr) return info.arguments;
    std::string text = "--diary D";
    for (int i = 0; i < info.operands; ++i) text += " ARGUMENT";
    for (const std::string& v : info.values) text += " [" + v + " VALUE]";
    for (const std::string& f : info.flags) text += " [" + f + "]";
    return text;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: quillmark-cli [OPTION]... COMMAND [ARGUMENT]...\n"
           "The command-line tool of Quillmark, a personal diary: the diaries of a storage\n"
           "directory, read and written by the rules of the desktop program.\n"
           "\n"
           "Commands:\n";
    for (const CommandInfo& c : Commands()) {
        const std::string arguments = ArgumentsOf(c);
        out << "  " << c.name << (arguments.empty() ? "" : " ") << arguments << '\n';
        if (c.summary != nullptr) out << "      " << c.summary << '\n';
    }
    out << "\nOptions:\n";
    for (const GlobalOption& o : kGlobalOptions) {
        out << "  " << o.name << (*o.value != '\0' ? " " : "") << o.value << '\n'
            << "      " << o.meaning << '\n';
    }
    out << "\n"
           "Passwords never travel on the command line: they come from the environment\n"
           "variable QUILLMARK_PASSWORD or, with --password-stdin, from the first line of\n"
           "standard input. Standard input, output and error carry UTF-8 text.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  refused (the program's own message on standard error)\n"
           "  2  usage error\n"
           "  3  a file operation failed\n";
}

// Returns the exit code as well as printing, so that a caller can end with `return
// UsageError(...)`. The problem comes first, then the command names from the table.
int UsageError(std::ostream& err, const std::string& problem) {
    err << "quillmark-cli: " << problem << "\ncommands:";
    for (const CommandInfo& c : Commands()) err << ' ' << c.name;
    err << "\nTry 'quillmark-cli --help' for more information.\n";
    return kUsage;
}

// Splits "--name=value" into its parts.
bool SplitAssignment(const std::string& arg, std::string& name, std::string& value) {
    // Only the first '=' separates, so a value may contain more of them: "--to=a=b" gives the name
    // "--to" and the value "a=b". A word without leading dashes is never split, so an operand such
    // as "x=1" stays whole.
    std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return false;
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return true;
}

// Takes the command line apart. Global options may stand anywhere; the
// command's own options are those of its table.
int Parse(const std::vector<std::string>& args, Options& options, const CommandInfo*& info,
          std::ostream& err) {
    // Works in two passes, because which options are valid depends on the command, and the command
    // may stand after global options. On success `info` points into the static table and stays
    // valid; after --help or --version it is still null although kDone is returned, so the caller
    // must test the command name before using it.
    info = nullptr;
    // --help and --version answer whatever else the line holds, up to "--".
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h" || a == "--version") {
            // The option's own name is stored as the command, which is how Run() recognises the
            // request. No row of the table begins with dashes, so the two cannot collide.
            options.command = a == "--version" ? "--version" : "--help";
            return kDone;
        }
    }
    // The command is the first word that is neither an option nor an option's value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            // Only the form with a separate value needs the extra step. "--diary=D" is a single
            // word, is not found in the set under that spelling, and is passed over by the
            // `continue` alone.
            if (kGlobalValues.count(a) != 0) ++i;
            continue;
        }
        options.command = a;
        break;
    }
    if (options.command.empty()) return UsageError(err, "no command given");
    if (LaterCommands().count(options.command) != 0) {
        return UsageError(err, "the command \"" + options.command +
                                   "\" is not available in this version of quillmark-cli");
    }
    for (const CommandInfo& s : Commands()) {
        if (options.command == s.name) info = &s;
    }
    if (info == nullptr) return UsageError(err, "unknown command \"" + options.command + "\"");

    // Only the first word equal to the command name is the command. In `find find --diary D` the
    // second `find` is the text to look for and becomes an operand.
    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string name, value;
        if (a == "--") {
            // Everything after "--" is an operand, even with leading dashes, so `find --diary D --
            // --draft` searches for "--draft".
            for (++i; i < args.size(); ++i) options.operands.push_back(args[i]);
            break;
        }
        if (a.rfind("--", 0) == 0) {
            bool assigned = SplitAssignment(a, name, value);
            if (!assigned) name = a;
            const bool repeatable = info->repeated.count(name) != 0;
            // Whether a value follows is decided from the sets alone, never from the look of the
            // next word.
            const bool takesValue =
                kGlobalValues.count(name) != 0 || info->values.count(name) != 0 || repeatable;
            const bool isFlag = kGlobalFlags.count(name) != 0 || info->flags.count(name) != 0;
            if (takesValue) {
                if (!assigned) {
                    if (i + 1 >= args.size()) return UsageError(err, name + " needs a value");
                    // The next word is taken whatever it looks like, and `i` moves past it so that
                    // it is not read again as an option or operand.
                    value = args[++i];
                }
                if (repeatable) {
                    options.repeated[name].push_back(value);
                    continue;
                }
                // A second value is refused instead of silently replacing the first, which could
                // point a command at another diary or file than the one meant. Repeated flags do
                // no harm, since they go into a set.
                if (options.values.count(name) != 0) {
                    return UsageError(err, name + " is given more than once");
                }
                options.values[name] = value;
            } else if (isFlag && !assigned) {
                options.flags.insert(name);
            } else {
                // A flag written with a value, such as --json=yes, ends here too, because flags
                // take none.
                return UsageError(err,
                                  "unknown option " + name + " for \"" + options.command + "\"");
            }
            continue;
        }
        if (!commandSeen && a == options.command) {
            commandSeen = true;
            continue;
        }
        options.operands.push_back(a);
    }
    // After this check a command function may index its operands up to the count in its row
    // without testing the size.
    if (static_cast<int>(options.operands.size()) != info->operands) {
        if (options.operands.size() > static_cast<std::size_t>(info->operands)) {
            // Counting from 0, the operand at the index of the expected number is the first one
            // too many: for `learn a b`, which expects 1, operand 1 is "b".
            return UsageError(err, "unexpected argument \"" +
                                       options.operands[static_cast<std::size_t>(info->operands)] +
                                       "\"");
        }
        return UsageError(err, "\"" + options.command + "\" needs " +
                                   (info->operands == 1 ? "one argument" : "arguments"));
    }
    return kDone;
}

// The code point of a text that holds exactly one well-formed UTF-8
// character; nothing for stray or broken bytes, which must not be echoed.
std::optional<unsigned long> OneCodePoint(const std::string& utf8Char) {
    // Plain char may be signed, and bytes from 0x80 up would then be negative in the comparisons
    // below.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8Char.data());
    const std::size_t n = utf8Char.size();
    if (n == 0) return std::nullopt;
    std::size_t length = 0;
    unsigned long cp = 0;
    // The smallest code point that needs this many bytes. Anything below it is an overlong form,
    // which UTF-8 forbids: the bytes C0 80 would give 0, under the 0x80 of a two-byte character.
    unsigned long least = 0;
    if (p[0] < 0x80) {
        length = 1;
        cp = p[0];
    } else if ((p[0] & 0xE0) == 0xC0) {
        length = 2;
        cp = p[0] & 0x1Fu;
        least = 0x80;
    } else if ((p[0] & 0xF0) == 0xE0) {
        length = 3;
        cp = p[0] & 0x0Fu;
        least = 0x800;
    } else if ((p[0] & 0xF8) == 0xF0) {
        length = 4;
        cp = p[0] & 0x07u;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Refuses both a cut-off character and further bytes after a complete one. It also keeps the
    // loop below within the string.
    if (n != length) return std::nullopt;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return std::nullopt;
        // Each following byte adds six bits. For the euro sign, E2 82 AC, the first byte leaves
        // 0x2, the second makes it 0x82 and the third 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    // Besides overlong forms, this drops values above the end of Unicode and the surrogates D800
    // to DFFF, which are no characters of their own.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

// U+XXXX, for characters that do not print well.
std::string DescribeCodePoint(unsigned long cp) {
    char hex[16];
    // At least four digits, more where needed: 0x142 becomes "U+0142". The longest result for a
    // code point, "U+10FFFF", fits the buffer with room to spare.
    std::snprintf(hex, sizeof hex, "U+%04lX", cp);
    return hex;
}

}  // namespace

int CommandCompletion(Context& c) {
    // The table asks for exactly one operand, so Parse() has made sure that this element exists.
    const std::string& shell = c.options.operands[0];
    if (shell != "bash" && shell != "zsh") return c.Usage("completion is made for bash or zsh");
    c.out << CompletionScript(shell == "zsh");
    return kDone;
}

Environment EnvironmentFromProcess(const std::string& fallbackProgramDir) {
    Environment env;
    // Taken out of the environment once read: no program the tool starts
    // inherits them.
    env.password = platform::TakeEnvironmentVariable(platform::kPasswordVariable);
    env.exportPassword = platform::TakeEnvironmentVariable(platform::kExportPasswordVariable);
    // A variable that is set but empty counts as not set, and the fallback is used.
    const char* dir = std::getenv("QM_PROGRAM_DIR");
    env.programDir = (dir != nullptr && *dir != '\0') ? std::string(dir) : fallbackProgramDir;
    env.editor = platform::EditorCommand();
    env.dataDir = platform::UserDataDirectory();
    // Only the function is stored here. The directory is made later, in Context::DataDir(), and so
    // only when a command really asks for it.
    env.makeDataDir = platform::MakePrivateDirectory;
    return env;
}

std::string SettingsFileOption(const std::vector<std::string>& args) {
    // Works on the raw arguments, because the settings store has to exist before Run() is called.
    // The first match wins. A "--settings" with nothing after it yields an empty result here, and
    // the missing value is left for Parse() to report.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) return args[i + 1];
        // 11 is the length of "--settings=", so "--settings=/tmp/q.ini" gives "/tmp/q.ini".
        if (args[i].rfind("--settings=", 0) == 0) return args[i].substr(11);
    }
    return {};
}

// Members are initialised in the order the class declares them, not in the order of this list.
// `platform` is built over `boxes` and `fixedClock`, and `session` over `state`, `*catalog` and
// `platform`, so each must be declared after what it uses. The options, streams and environment
// are held by reference and must outlive the Context. Apart from the message boxes and, with
// --today, the clock, the outer platform's parts are passed on.
Context::Context(const Options& opts, std::istream& input, std::ostream& output,
                 std::ostream& errors, platform::Platform& outer, const Environment& environment,
                 std::optional<std::chrono::year_month_day> today)
    : options(opts),
      in(input),
      out(output),
      err(errors),
      env(environment),
      boxes(errors),
      fixedClock(today ? std::optional<FixedClock>(FixedClock(*today)) : std::nullopt),
      platform{
          boxes,           fixedClock ? static_cast<platform::Clock&>(*fixedClock) : outer.clock,
          outer.clipboard, outer.settings,
          outer.random,    outer.files,
          outer.drives,    outer.help},
      catalog(std::make_unique<core::DiaryCatalog>()),
      session{state, *catalog, platform} {}

int Context::Usage(const std::string& problem) { return UsageError(err, problem); }

int Context::Refuse(const std::string& utf8Text) {
    err << utf8Text << '\n';
    return kRefused;
}

int Context::Fail(const std::string& utf8Text) {
    err << utf8Text << '\n';
    return kFileFailure;
}

namespace {
enum class AccessCode { WrongPassword = 1 };
}  // namespace

int Context::Report(const core::Status& status) {
    core::ShowIfAny(boxes, status);
    return core::ExitCodeFor(status);
}

std::string Context::StorageDir() const {
    // The three sources are tried in order, and a setting that is present but empty counts as
    // missing. The result is worked out anew on each call; commands find the one in use in
    // `state.StorageDir`, set by LoadCatalogue().
    if (options.Has("--storage")) return core::WithSlash(options.Value("--storage"));
    std::string dir = platform.settings.Get("FileAccess", "Directory", "");
    if (!dir.empty()) return core::WithSlash(dir);
    // Where the desktop program keeps them, so both find the same diaries.
    return DataDir();
}

std::string Context::DataDir() const {
    if (env.dataDir.empty()) return {};
    const std::string dir = core::WithSlash(env.dataDir);
    // Although the method is const, this can create a directory on disk. The outcome is ignored
    // and the path returned either way, so a caller cannot conclude from a result that the
    // directory exists.
    if (!platform.files.IsDirectory(dir) && env.makeDataDir) (void)env.makeDataDir(dir);
    return dir;
}

bool Context::LoadCatalogue() {
    // Both directories go into `state` before the scan, because ScanDiaries() is given nothing but
    // the session and has to find them there.
    state.StorageDir = StorageDir();
    state.ProgramDir = core::WithSlash(options.Has("--program-dir") ? options.Value("--program-dir")
                                                                    : env.programDir);
    if (!core::ScanDiaries(session)) {
        boxes.Show(core::shellmsg::Box(core::shellmsg::kFatalStartUp));
        return false;
    }
    return true;
}

std::optional<std::string> Context::PasswordUtf8() {
    if (options.Flag("--password-stdin")) {
        // The line can be read from the stream only once, while several methods ask for the
        // password during one run. The flag is set before reading, so that a failed read is not
        // tried again and later calls do not eat a line of the input text.
        if (!passwordRead_) {
            passwordRead_ = true;
            std::string line;
            if (std::getline(in, line)) {
                // getline removes only the LF, so input with CR LF line ends would leave a CR at
                // the end of the password.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                stdinPassword_ = line;
            }
        }
        // With --password-stdin the environment's password is not consulted, not even when
        // standard input was empty; the result is then nullopt, meaning no password given.
        return stdinPassword_;
    }
    return env.password;
}

std::optional<std::string> Context::ToStored(const std::string& utf8, int& code) {
    std::string bad;
    std::optional<std::string> stored = core::Utf8ToCp1252(utf8, &bad);
    if (!stored) {
        // `bad` receives the part that could not be converted. If it is one well-formed character,
        // the message can quote it and give its code point; otherwise the input was not UTF-8, and
        // its bytes are kept out of the message.
        std::optional<unsigned long> cp = OneCodePoint(bad);
        if (!cp) {
            code = Refuse(kNotUtf8);
        } else {
            code = Refuse("The character \"" + bad + "\" (" + DescribeCodePoint(*cp) +
                          ") cannot be stored in a diary: diaries hold Windows-1252 text only.");
        }
    }
    return stored;
}

std::optional<std::string> Context::InputText(int& code) {
    PasswordUtf8();  // the first line is the password with --password-stdin
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops one line break, LF or CR LF, and no more: "a\r\n" becomes "a", while "a\n\n" keeps one
    // break.
    if (!all.empty() && all.back() == '\n') all.pop_back();
    if (!all.empty() && all.back() == '\r') all.pop_back();
    std::optional<std::string> stored = ToStored(all, code);
    if (!stored) return std::nullopt;
    // Going through LF first gives text with LF, CR LF or a mixture of both the same stored form.
    return core::ToCrLf(core::ToLf(*stored));
}

std::optional<std::string> Context::PasswordStored() {
    // nullopt stands for two cases here, no password and one that cannot be converted. A caller
    // that must tell them apart asks PasswordUtf8() first, as ChooseDiary() does.
    std::optional<std::string> typed = PasswordUtf8();
    if (!typed) return std::nullopt;
    return core::Utf8ToCp1252(*typed);
}

int Context::ChooseDiary(int& code, bool passwordOptional) {
    // Slots of the catalogue count from 1 here, which leaves 0 free to mean that the command must
    // stop with `code`.
    code = kDone;
    if (!options.Has("--diary")) {
        code = Usage("\"" + options.command + "\" needs --diary");
        return 0;
    }
    std::string bad;
    // A name that Windows-1252 cannot hold cannot match a catalogued one, so it is treated as not
    // found and not as an input error.
    std::optional<std::string> wanted = core::Utf8ToCp1252(options.Value("--diary"), &bad);
    int slot = wanted ? core::FindDiary(*catalog, *wanted) : 0;
    if (slot == 0) {
        // A data file that is there but was left out of the catalogue is
        // damaged, not missing: say what is wrong with it.
        const std::string named = options.Value("--diary");
        if (core::IsDataFileName(named) && platform.files.Exists(state.StorageDir + named)) {
            const std::optional<std::string> problem = core::DataFileProblem(
                platform.files, core::HeaderTable(platform.settings), state.StorageDir + named);
            code = Fail("quillmark-cli: " + named + ": " +
                        problem.value_or("not catalogued (more than 50 diaries)"));
            return 0;
        }
        // A diary that does not exist counts as a mistake on the command line, hence the usage
        // code, but without the list of commands that Usage() would print.
        err << "quillmark-cli: no diary \"" << named << "\" in " << state.StorageDir << '\n';
        code = kUsage;
        return 0;
    }
    std::string header = catalog->Slot(slot).header;
    const std::string stored = core::DiaryHeader(header).Password();
    if (core::IsSealedHeader(header)) {
        // The password is checked by opening the seal: the header holds none.
        if (!PasswordUtf8()) {
            if (passwordOptional) return slot;
            code = Refuse(kPasswordNeeded);
            return 0;
        }
        const std::optional<std::string> typed = PasswordStored();
        auto keys =
            core::UnlockSeal(platform.files, state.StorageDir + catalog->Slot(slot).fileName,
                             typed.value_or(std::string()));
        if (!keys.Ok()) {
            code = Report(keys.status());
            // Keeps a wrong password at exit code 1, as for a diary in the classic form, whatever
            // code the status itself maps to. Other failures to open the seal keep the code from
            // Report().
            if (keys.status().code == core::SealCode::WrongPassword) code = kRefused;
            return 0;
        }
        // The keys are put into the shared state before returning, so that later steps of the
        // command can work on the sealed entries.
        state.Seal = *keys;
        core::seal::SealFile file;
        // This only warns: the slot is returned even when the seal is older than the one
        // remembered in the settings. If the seal file cannot be read at this point, the
        // comparison is skipped.
        if (core::ReadSealFile(platform.files,
                               core::SealPathOf(state.StorageDir + catalog->Slot(slot).fileName),
                               file) == platform::FileError::None &&
            core::OlderThanRemembered(platform.settings, file)) {
            err << core::storage_messages::kSealOlderThanRemembered << '\n';
        }
        return slot;
    }
    if (!stored.empty()) {
        std::optional<std::string> typed = PasswordUtf8();
        std::optional<std::string> typedStored =
            typed ? core::Utf8ToCp1252(*typed) : std::optional<std::string>();
        if (!typed) {
            // `passwordOptional` helps only when no password was given. One that was given is
            // still checked, and a wrong one is refused.
            if (passwordOptional) return slot;
            code = Refuse(kPasswordNeeded);
            return 0;
        }
        // A password Windows-1252 cannot hold matches none.
        if (!typedStored || !core::PasswordOpens(stored, *typedStored)) {
            // A refusal, though the box shows it as critical.
            code = Report(
                core::Status::Refusal(AccessCode::WrongPassword,
                                      core::shellmsg::Box(core::shellmsg::kIncorrectPassword)));
            return 0;
        }
    }
    return slot;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, platform::Platform& platform, const Environment& env) {
    // An exception derived from std::exception becomes a message and exit code 3 instead of ending
    // the process. Parsing and building the Context lie inside the block too.
    try {
        Options options;
        const CommandInfo* info = nullptr;
        int code = Parse(args, options, info, err);
        if (code != kDone) return code;
        if (options.command == "--help") {
            PrintHelp(out);
            return kDone;
        }
        if (options.command == "--version") {
            out << "quillmark-cli " << QM_VERSION << '\n';
            return kDone;
        }
        std::optional<std::chrono::year_month_day> today;
        if (options.Has("--today")) {
            // Parsed before the Context is built, because the fixed clock is set up in its
            // constructor and a bad date should stop the run before any command starts.
            std::optional<core::Date> d = core::Date::Parse(options.Value("--today"));
            if (!d) return UsageError(err, "--today needs a date mm-dd-yyyy");
            today = d->Ymd();
        }
        // Refused up front, so that a script asking for JSON never gets plain text with exit code
        // 0 in its place.
        if (options.Flag("--json") && kJsonCommands.count(options.command) == 0) {
            return UsageError(err, "--json is not available for \"" + options.command + "\"");
        }
        // Lives for this one command; the catalogue, the session state and a password read from
        // standard input go with it.
        Context context(options, in, out, err, platform, env, today);
        return info->run(context);
    } catch (const std::exception& e) {
        err << "quillmark-cli: unexpected failure: " << e.what() << '\n';
        return kFileFailure;
    }
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, platform::Platform& platform) {
    // Reading the environment also removes the password variables from it, so a second call in the
    // same process finds none unless they are set again. A caller that runs several commands
    // should read the Environment once and use the other overload.
    return Run(args, in, out, err, platform, EnvironmentFromProcess(std::string()));
}

}  // namespace cli
