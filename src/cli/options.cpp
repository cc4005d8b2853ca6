/*
 * Turns the words of a command line into values in the caller's own variables. The builder calls
 * store one entry per option, with a callback bound by reference to its variable, so those
 * variables must outlive Read. Read walks the words once, finds the entry for each option and runs
 * its callback, where an empty result means accepted and any other text is the refusal. Parse
 * wraps Read and turns the outcome into output and an exit status.
 */
#include "cli/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace vx::cli {

Options::Options(std::string program, std::vector<std::string> synopsis, std::string about)
    : program_(std::move(program)), about_(std::move(about)), synopsis_(std::move(synopsis)) {}

Options& Options::Flag(const std::string& name, bool& on, const std::string& help) {
    // The empty metavar marks a flag: Read refuses a value for it and hands the callback an empty
    // string.
    options_.push_back({name, "", help, [&on](const std::string&) {
                            on = true;
                            return std::string();
                        }});
    return *this;
}

Options& Options::Text(const std::string& name, std::string& value, const std::string& metavar,
                       const std::string& help) {
    return Custom(name, metavar, help, [&value](const std::string& text) {
        value = text;
        return std::string();
    });
}

Options& Options::Real(const std::string& name, double& value, double lo, double hi, const std::string& metavar,
                       const std::string& help) {
    return Custom(name, metavar, help, [&value, lo, hi, name](const std::string& text) {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        // strtod also accepts "inf" and "nan", and nan would pass both range comparisons, so
        // isfinite has to catch it. "1.5x" stops at the x and fails the end test.
        if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", lo, hi);
            return name + " takes a number from " + range + ", not \"" + text + "\"";
        }
        value = v;
        return std::string();
    });
}

Options& Options::Choice(const std::string& name, std::string& value, const std::vector<std::string>& words,
                         const std::string& help) {
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : "|") + w;
    // The words are copied because the callback runs later, when the caller's list may be gone.
    return Custom(name, list, help, [&value, words, list, name](const std::string& text) {
        if (std::find(words.begin(), words.end(), text) == words.end())
            return name + " takes one of " + list + ", not \"" + text + "\"";
        value = text;
        return std::string();
    });
}

Options& Options::Custom(const std::string& name, const std::string& metavar, const std::string& help,
                         std::function<std::string(const std::string&)> take) {
    options_.push_back({name, metavar, help, std::move(take)});
    return *this;
}

Options& Options::Operands(std::vector<std::string>& into, const std::string& metavar, size_t least, size_t most) {
    // Read compares least and most with the size of this vector, so anything already in it counts
    // too.
    operands_ = &into;
    operandName_ = metavar;
    least_ = least;
    most_ = most;
    return *this;
}

Options& Options::Footer(const std::string& text) {
    footer_ = text;
    return *this;
}

Options::Option* Options::Find(const std::string& name) {
    for (Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

bool Options::Given(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return o.given;
    return false;
}

bool Options::ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& v) {
    char* end = nullptr;
    errno = 0;
    // A number too big for long long shows only in errno, hence the reset before the call. v is
    // written only on success.
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || text.empty() || end == text.c_str() || *end != '\0' || n < lo || n > hi) return false;
    v = n;
    return true;
}

std::string Options::Read(const std::vector<std::string>& args) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is an operand. "-5" counts as an option unless "--" came before it or an
        // option took it as its value.
        const bool option = !operandsOnly && a.size() > 1 && a[0] == '-';
        if (!option) {
            if (!operands_ || operands_->size() >= most_) return "unexpected argument \"" + a + "\"";
            operands_->push_back(a);
            continue;
        }
        if (a == "--") {
            operandsOnly = true;
            continue;
        }
        // Reading goes on, so a bad word after --help is still refused.
        if (a == "--help" || a == "-h") {
            help_ = true;
            continue;
        }
        // Splits at the first '=': "--a=b=c" gives "--a" and "b=c". Without one, npos makes substr
        // take the whole word.
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        Option* o = Find(name);
        if (!o) return "unknown option \"" + name + "\"";
        std::string value;
        if (o->metavar.empty()) {
            if (eq != std::string::npos) return name + " takes no value";
        } else {
            // The next word is taken even if it starts with '-', so "--x -5" can pass a negative
            // number.
            if (eq != std::string::npos) value = a.substr(eq + 1);
            else if (i + 1 < args.size()) value = args[++i];
            if (value.empty()) return name + " needs a value (" + name + " " + o->metavar + ")";
        }
        // Values taken earlier stay written when a later word is refused.
        if (std::string why = o->take(value); !why.empty()) return why;
        o->given = true;
    }
    // Asking for help waives the minimum, so --help works alone.
    if (!help_ && operands_ && operands_->size() < least_) return "missing " + operandName_;
    return {};
}

int Options::Parse(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Skips the program's name; with argc 0 the range is empty instead of reversed.
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    if (const std::string why = Read(args); !why.empty()) return Refuse(why, err);
    if (help_) {
        out << Usage();
        return 0;
    }
    return -1;
}

int Options::Refuse(const std::string& why, std::ostream& err) const {
    err << program_ << ": " << why << "\n" << Usage();
    return 2;
}

std::string Options::Usage() const {
    std::string text;
    for (size_t i = 0; i < synopsis_.size(); ++i) text += (i == 0 ? "Usage: " : "       ") + synopsis_[i] + "\n";
    if (!about_.empty()) text += about_ + "\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& o : options_) rows.emplace_back(o.name + (o.metavar.empty() ? "" : " " + o.metavar), o.help);
    rows.emplace_back("--help", "show this help and exit");
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    text += "\n";
    // The longest left part gets 4 spaces after it. With width 12, "--help" (6) gets 12 + 4 - 6 =
    // 10, and the count cannot go below 4.
    for (const auto& [left, help] : rows) text += "  " + left + std::string(width + 4 - left.size(), ' ') + help + "\n";
    if (!footer_.empty()) text += "\n" + footer_;
    return text;
}

}  // namespace vx::cli
