// One command-line reader for every program of the game, so that they all
// take the same forms: "--opt value" and "--opt=value", "--help" (or -h)
// to stdout with status 0, and every refusal a message on stderr with the
// usage and status 2. A program lists its options once, a line each; the
// usage text is made from the same list.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

class Options {
public:
    // `synopsis`: the lines after "Usage: " (each starting with the program's
    // name); `about`: a line or two that say what the program does.
    Options(std::string program, std::vector<std::string> synopsis, std::string about = {});

    // --name, no value.
    Options& Flag(const std::string& name, bool& on, const std::string& help);
    // --name VALUE: any text but the empty one.
    Options& Text(const std::string& name, std::string& value, const std::string& metavar, const std::string& help);
    // --name N: a whole number within lo..hi.
    template <typename T>
    Options& Int(const std::string& name, T& value, int64_t lo, int64_t hi, const std::string& metavar,
                 const std::string& help) {
        return Custom(name, metavar, help, [&value, lo, hi, name](const std::string& text) {
            int64_t v = 0;
            if (!ParseInt(text, lo, hi, v))
                return name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       ", not \"" + text + "\"";
            value = static_cast<T>(v);
            return std::string();
        });
    }
    // --name X: a number within lo..hi.
    Options& Real(const std::string& name, double& value, double lo, double hi, const std::string& metavar,
                  const std::string& help);
    // --name WORD: one of `words`.
    Options& Choice(const std::string& name, std::string& value, const std::vector<std::string>& words,
                    const std::string& help);
    // --name VALUE, read by `take`, which returns why it refuses the value
    // ("" when it takes it).
    Options& Custom(const std::string& name, const std::string& metavar, const std::string& help,
                    std::function<std::string(const std::string&)> take);
    // Words that are not options, between `least` and `most` of them.
    Options& Operands(std::vector<std::string>& into, const std::string& metavar, size_t least, size_t most);
    // A paragraph after the option list.
    Options& Footer(const std::string& text);

    // Reads the words after the program's name; "" when they were taken,
    // else why not. --help only notes HelpAsked().
    std::string Read(const std::vector<std::string>& args);
    // Reads, and answers --help or a refusal itself: -1 when the program is
    // to go on, 0 after the help went to `out`, 2 after a refusal went to `err`.
    int Parse(int argc, char** argv, std::ostream& out, std::ostream& err);
    // A refusal of the program's own (a pair of options that do not go
    // together): the message and the usage to `err`; returns 2.
    int Refuse(const std::string& why, std::ostream& err) const;

    bool HelpAsked() const { return help_; }
    // The option was on the command line.
    bool Given(const std::string& name) const;
    std::string Usage() const;

    static bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& v);

private:
    struct Option {
        std::string name, metavar, help;  // metavar "": a flag
        std::function<std::string(const std::string&)> take;
        bool given = false;
    };
    Option* Find(const std::string& name);

    std::string program_, about_, footer_;
    std::vector<std::string> synopsis_;
    std::vector<Option> options_;
    std::vector<std::string>* operands_ = nullptr;
    std::string operandName_;
    size_t least_ = 0, most_ = 0;
    bool help_ = false;
};

}  // namespace vx::cli
