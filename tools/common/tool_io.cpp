#include "tool_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text_codes.h"

namespace tool_io {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

std::string hex_byte(unsigned char c) {
    static const char* const digits = "0123456789ABCDEF";
    return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Characters that print as nothing or reorder the text around them: in a
// message they would hide what is wrong, or rearrange the message itself.
bool is_invisible(char32_t u) {
    return u == 0x00A0 || u == 0x00AD || u == 0x034F || u == 0x061C || u == 0x115F || u == 0x1160 || u == 0x180E ||
           (u >= 0x2000 && u <= 0x200F) || (u >= 0x2028 && u <= 0x202F) || (u >= 0x205F && u <= 0x206F) ||
           u == 0x3000 || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFEFF || u == 0xFFA0 ||
           (u >= 0xFFF9 && u <= 0xFFFB);
}

std::string code_point_escape(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
    return buf;
}

// The files and folders to remove if the tool ends before it is done with
// them. The signal handler reads the slots, so they only ever point into
// `names`, which keeps every name to the end; a slot is cleared, never freed.
constexpr std::size_t MAX_MARKED = 4096;
std::atomic<const char*> marked[MAX_MARKED];
std::mutex marking;

// Every name ever marked, kept to the end.
std::deque<std::string>& marked_names() {
    static std::deque<std::string> names;
    return names;
}

// Files first, then the folders, which are empty once their files are gone.
void remove_marked() {
    for (auto& slot : marked) {
        const char* path = slot.load();
        if (path && (::unlink(path) == 0 || errno == ENOENT)) slot.store(nullptr);
    }
    for (auto& slot : marked)
        if (const char* path = slot.exchange(nullptr)) ::rmdir(path);
}

void on_signal(int sig) {
    const int saved = errno;
    remove_marked();
    // Then the signal ends the tool as it would have without this handler.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    errno = saved;
}

// The handlers, once: for the signals that end a tool early (unless they are
// ignored, as under nohup), and SIGXFSZ ignored so that a file size limit
// fails the write like a full disk does instead of ending the tool.
void install_handlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            ::sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_IGN) continue;
            struct sigaction act {};
            act.sa_handler = on_signal;
            sigemptyset(&act.sa_mask);
            ::sigaction(sig, &act, nullptr);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
        marked_names();  // made first, so that it is still there when remove_marked runs at exit
        std::atexit(remove_marked);
    });
}

// The ending signals held off while the caller makes a file and marks it, so
// that no signal comes between the two.
struct HeldSignals {
    sigset_t old{};
    HeldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
        ::pthread_sigmask(SIG_BLOCK, &set, &old);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &old, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

std::string write_all(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::strerror(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // A full disk may only show when the data goes out.
    if (::fsync(fd) != 0 && errno != EINVAL) return std::strerror(errno);
    return "";
}

// Writes the bytes to `temp`, which must not exist yet. False when the name
// is taken; throws for any other failure, with no temporary left behind.
bool write_new(const std::string& path, const std::string& temp, std::string_view bytes) {
    int fd = -1;
    {
        const HeldSignals held;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST) return false;
            fail(path, std::string("cannot write: ") + std::strerror(error));
        }
        try {
            remove_at_exit(temp);
        } catch (...) {
            ::close(fd);
            ::unlink(temp.c_str());
            throw;
        }
    }
    std::string error = write_all(fd, bytes);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        forget(temp);
        fail(path, "cannot write: " + error);
    }
    return true;
}

}  // namespace

std::string read_file(const std::string& path, std::size_t limit, std::string& out) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return "cannot read the file: " + ec.message();
    if (!fs::is_regular_file(status)) return "cannot read the file: not a regular file";
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot read the file: ") + (errno ? std::strerror(errno) : "cannot open it");
    out.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > limit) return "the file is larger than " + std::to_string(limit) + " bytes";
        out.append(chunk, got);
    }
    if (in.bad()) return "cannot read the file: read error";
    return "";
}

std::string target_problem(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link is refused as a target even when it leads
    // to a regular file.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return path + ": cannot write: not a regular file";
    return "";
}

std::string output_problem(const std::string& path) {
    if (std::string problem = target_problem(path); !problem.empty()) return problem;
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return path + ": cannot write: no folder " + folder;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return path + ": cannot write: " + std::strerror(errno);
    return "";
}

std::string make_folder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return "";
    fs::create_directories(folder, ec);
    if (ec) return folder + ": cannot make the folder: " + ec.message();
    if (!fs::is_directory(folder, ec)) return folder + ": cannot make the folder";
    return "";
}

void remove_at_exit(const std::string& path) {
    install_handlers();
    const std::lock_guard lock(marking);
    std::deque<std::string>& names = marked_names();
    names.push_back(path);
    for (auto& slot : marked) {
        const char* none = nullptr;
        if (slot.compare_exchange_strong(none, names.back().c_str())) return;
    }
    // No free slot is left for it: the file would outlive a failure.
    throw std::runtime_error(path + ": cannot write: too many files at once");
}

void forget(const std::string& path) {
    const std::lock_guard lock(marking);
    for (auto& slot : marked) {
        const char* name = slot.load();
        if (name && path == name) {
            slot.store(nullptr);
            return;
        }
    }
}

void stage(Outputs& outputs, const std::string& path, std::string_view bytes) {
    if (const std::string problem = target_problem(path); !problem.empty()) throw std::runtime_error(problem);
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fail(path, "cannot write: no folder " + folder.string());
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temp = path + ".tmp" + std::to_string(entropy() % 1000000u);
        if (!write_new(path, temp, bytes)) continue;
        outputs.staged.emplace_back(path, temp);
        return;
    }
    fail(path, "cannot write: no free temporary name beside it");
}

void commit(Outputs& outputs) {
    for (std::size_t i = 0; i < outputs.staged.size(); ++i) {
        const auto& [target, temp] = outputs.staged[i];
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            outputs.staged.erase(outputs.staged.begin(), outputs.staged.begin() + static_cast<std::ptrdiff_t>(i));
            const std::string what = target + ": cannot replace: " + std::strerror(error);
            discard(outputs);
            throw std::runtime_error(what);
        }
        forget(temp);
    }
    outputs.staged.clear();
}

void discard(Outputs& outputs) {
    for (const auto& staged : outputs.staged) {
        ::unlink(staged.second.c_str());
        forget(staged.second);
    }
    outputs.staged.clear();
}

Outputs::~Outputs() { discard(*this); }

void write_file(const std::string& path, std::string_view bytes) {
    Outputs outputs;
    stage(outputs, path, bytes);
    commit(outputs);
}

std::size_t utf8_length(std::string_view s, std::size_t i) {
    // An index past the end reads as 0, which is no continuation byte, so a sequence cut off by
    // the end of s is rejected without a separate bounds check.
    auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    if (c < 0x80) return 1;
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    const unsigned second = byte(i + 1);
    // The continuation test alone would accept ED A0 80, the surrogate U+D800; its second byte A0
    // is above 9F, so the result is 0.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

std::string text_problem(std::string_view line, std::size_t max_length, std::size_t& at) {
    at = 0;
    if (line.size() > max_length) return "line longer than " + std::to_string(max_length) + " characters";
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        at = i;
        if (is_control(c) && !(c == '\r' && i + 1 == line.size())) return "control character " + hex_byte(c);
        const std::size_t n = utf8_length(line, i);
        if (n == 0) return "invalid UTF-8 (byte " + hex_byte(c) + ")";
        i += n;
    }
    return "";
}

std::string quoted(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    for (int chars = 0; i < word.size() && chars < 40; ++chars) {
        const auto c = static_cast<unsigned char>(word[i]);
        const std::size_t n = utf8_length(word, i);
        if (c < 0x20 || c == 0x7F || n == 0) {
            out += hex_byte(c);
            ++i;
        } else if (const char32_t u = utf8_decode(word, i); is_invisible(u)) {
            out += code_point_escape(u);
            i += n;
        } else {
            out += word.substr(i, n);
            i += n;
        }
    }
    if (i < word.size()) out += "...";
    return "'" + out + "'";
}

bool has_invisible(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0) return false;
        if (is_invisible(utf8_decode(text, i))) return true;
        i += n;
    }
    return false;
}

std::string input_clash(const std::string& output, const std::vector<std::string>& inputs) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0) return "";  // nothing there yet, or nothing the tool can reach
    auto same = [&](const std::string& input) {
        struct stat in {};
        return ::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
    };
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (!fs::is_directory(input, ec)) {
            if (same(input)) return output + ": cannot write: it is the input " + input;
            continue;
        }
        // A folder of sources: every file in it is an input.
        for (fs::recursive_directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec))
            if (same(it->path().string())) return output + ": cannot write: it is the input " + it->path().string();
    }
    return "";
}

std::string place(const std::string& file, std::size_t line, std::size_t column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

std::string about(const std::string& file, const std::string& what) {
    return what.rfind(file + ":", 0) == 0 ? what : file + ": " + what;
}

std::string base_name(const std::string& path) {
    // A path that ends in a slash gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tool_io
