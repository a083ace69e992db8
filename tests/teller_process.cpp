// The harness that starts teller as a child, as a shell would, types into it,
// reads its outputs to their end and says how it ended, within a deadline.
#include "teller_process.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

int MillisecondsLeft(TellerProcess::Clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TellerProcess::Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool IsLocaleVariable(std::string_view variable)
{
    return variable.rfind("LANG=", 0) == 0 || variable.rfind("LANGUAGE=", 0) == 0 || variable.rfind("LC_", 0) == 0;
}

// The controlling side of a new pseudo-terminal, which never blocks, and its
// other side in `side`. That side writes the program's own line ends, so that
// the bytes shown are the ones written; a raw one hands over each byte as it
// comes, with no echo.
int OpenTerminal(bool raw, int& side)
{
    int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0, "posix_openpt");
    side = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    Check(side >= 0 && tcgetattr(side, &settings) == 0, "tcgetattr");
    if (raw)
        cfmakeraw(&settings);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    Check(tcsetattr(side, TCSANOW, &settings) == 0, "tcsetattr");
    Check(fcntl(terminal, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    return terminal;
}

}  // namespace

bool InTellerCi()
{
    const char* ci = std::getenv("TELLER_CI");
    return ci != nullptr && *ci != '\0';
}

std::string Lacks(Need need)
{
    switch (need) {
    case Need::TemporaryFile: {
        std::string path = testing::TempDir() + "teller-probe-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0)
            return "this machine gives no writable temporary folder (" + testing::TempDir() + ": " +
                   std::strerror(errno) + "; TMPDIR names it)";
        close(fd);
        unlink(path.c_str());
        return "";
    }
    case Need::Terminal: {
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0)
            return std::string("this machine gives no pseudo-terminal (/dev/ptmx: ") + std::strerror(errno) + ")";
        close(terminal);
        return "";
    }
    case Need::FullDevice: {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full < 0)
            return std::string("this machine has no /dev/full (") + std::strerror(errno) + ")";
        close(full);
        return "";
    }
    }
    return "";
}

bool MachineHas(Need need)
{
    const std::string lack = Lacks(need);
    if (lack.empty())
        return true;
    if (InTellerCi())
        ADD_FAILURE() << lack << ", which CI must give";
    else
        [&lack] { GTEST_SKIP() << lack; }();
    return false;
}

std::vector<std::string> CommandUnderTest()
{
    std::vector<std::string> command;
    std::istringstream launcher(TELLER_LAUNCHER);
    for (std::string word; std::getline(launcher, word, '\037');)
        command.push_back(word);
    const char* chosen = std::getenv("TELLER_UNDER_TEST");
    command.emplace_back(chosen != nullptr && *chosen != '\0' ? chosen : TELLER_PATH);
    return command;
}

std::string ProgramUnderTest()
{
    std::string shown;
    for (const std::string& word : CommandUnderTest())
        shown += (shown.empty() ? "" : " ") + word;
    return shown;
}

std::string ShellWordsUnderTest()
{
    std::string line;
    for (const std::string& word : CommandUnderTest())
        line += (line.empty() ? "'" : " '") + word + "'";
    return line;
}

std::string Describe(const Ending& ending)
{
    if (ending.exited)
        return "exit status " + std::to_string(ending.status);
    if (ending.status == 0)
        return "still running at the deadline";
    return std::string("killed by signal ") + strsignal(ending.status);
}

TellerProcess::TellerProcess(const Start& start) : TellerProcess(start, CommandUnderTest()) {}

TellerProcess::TellerProcess(const Start& start, std::vector<std::string> command)
{
    // A child that stops reading early must give us EPIPE, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);

    // Opened first: a failure here leaves no pipe open.
    const bool atATerminal = start.input == StandardInput::Terminal || start.input == StandardInput::RawTerminal;
    int side = -1;
    const int terminal = atATerminal ? OpenTerminal(start.input == StandardInput::RawTerminal, side) : -1;

    int in[2];
    int out[2];
    int err[2];
    Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0, "pipe");
    // A child that never reads must not hold a write past the deadline: our end
    // never blocks, and poll waits for room until then.
    Check(fcntl(in[1], F_SETFL, O_NONBLOCK) == 0, "fcntl");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (start.input) {
    case StandardInput::Pipe:
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        break;
    case StandardInput::Terminal:
        // The child leads a session of its own, and the terminal that it opens first becomes its own.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, ptsname(terminal), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
        break;
    case StandardInput::RawTerminal:
        posix_spawn_file_actions_adddup2(&actions, side, STDIN_FILENO);
        break;
    case StandardInput::Closed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        break;
    case StandardInput::Directory:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY, 0);
        break;
    }
    if (start.input != StandardInput::Terminal) {
        switch (start.output) {
        case StandardOutput::Pipe:
        case StandardOutput::Joined:
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            break;
        case StandardOutput::DevFull:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case StandardOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        }
        posix_spawn_file_actions_adddup2(&actions, start.output == StandardOutput::Joined ? out[1] : err[1],
                                         STDERR_FILENO);
    }

    // The child gets the default SIGPIPE back, as it would from a shell, or
    // keeps it ignored as ours is.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    if (!start.pipeSignalIgnored)
        sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(
        &attributes,
        static_cast<short>(POSIX_SPAWN_SETSIGDEF | (start.input == StandardInput::Terminal ? POSIX_SPAWN_SETSID : 0)));

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child starts as a shell would start it, without what a tool preloads
    // into this process (reprotest's libfaketime, say): such a library opens
    // files before main, and would take the descriptor that a case has closed.
    std::vector<std::string> locale = start.locale;
    std::vector<char*> env;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 && (locale.empty() || !IsLocaleVariable(*variable)))
            env.push_back(*variable);
    for (std::string& variable : locale)
        env.push_back(variable.data());
    env.push_back(nullptr);
    int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Only the child holds a terminal's side: its read fails once we close ours.
    if (side >= 0)
        close(side);
    in_ = in[1];
    out_fd_ = out[0];
    err_fd_ = err[0];
    // With standard output elsewhere, our read end sees nothing but its end.
    if (start.output != StandardOutput::Pipe && start.output != StandardOutput::Joined)
        CloseFd(out_fd_);
    // At a terminal we type into its other side, and read from it what it shows.
    if (terminal >= 0) {
        CloseFd(in_);
        in_ = terminal;
    }
    if (start.input == StandardInput::Terminal) {
        CloseFd(out_fd_);
        CloseFd(err_fd_);
        out_fd_ = fcntl(terminal, F_DUPFD_CLOEXEC, 0);
    }
    if (spawned != 0) {
        // The destructor does not run after a throw from here.
        CloseFd(in_);
        CloseFd(out_fd_);
        CloseFd(err_fd_);
    }
    errno = spawned;
    Check(spawned == 0, ("posix_spawn " + command.front()).c_str());
}

TellerProcess::~TellerProcess()
{
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    CloseFd(in_);
    CloseFd(out_fd_);
    CloseFd(err_fd_);
}

template <typename Done>
bool TellerProcess::Pump(std::string_view& toWrite, Clock::time_point deadline, Done done)
{
    while (!done()) {
        pollfd fds[3];
        nfds_t count = 0;
        if (!toWrite.empty() && in_ >= 0)
            fds[count++] = {in_, POLLOUT, 0};
        if (out_fd_ >= 0)
            fds[count++] = {out_fd_, POLLIN, 0};
        if (err_fd_ >= 0)
            fds[count++] = {err_fd_, POLLIN, 0};
        if (count == 0)
            return false;
        int ready = poll(fds, count, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        Check(ready >= 0, "poll");
        if (ready == 0)
            return false;
        for (nfds_t i = 0; i < count; ++i)
            if (fds[i].revents != 0)
                Serve(fds[i].fd, toWrite);
    }
    return true;
}

void TellerProcess::Serve(int fd, std::string_view& toWrite)
{
    if (fd == in_) {
        ssize_t written = write(in_, toWrite.data(), toWrite.size());
        if (written < 0 && errno == EPIPE)
            toWrite = {};  // the child has stopped reading; the rest is moot
        else if (written > 0)
            toWrite.remove_prefix(static_cast<size_t>(written));
        return;
    }
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0)
        CloseFd(fd == out_fd_ ? out_fd_ : err_fd_);
    else
        (fd == out_fd_ ? out_ : err_).append(buffer, static_cast<size_t>(got));
}

bool TellerProcess::Type(std::string_view bytes, Clock::time_point deadline)
{
    return Pump(bytes, deadline, [&] { return bytes.empty(); });
}

bool TellerProcess::WaitForOutput(std::string_view text, Clock::time_point deadline)
{
    std::string_view nothing;
    return Pump(nothing, deadline, [&] { return out_.find(text) != std::string::npos; });
}

std::uint64_t TellerProcess::BytesRead() const
{
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string field;
    std::uint64_t count = 0;
    while (io >> field >> count)
        if (field == "rchar:")
            return count;
    throw std::runtime_error("no rchar in /proc/" + std::to_string(pid_) + "/io");
}

namespace {

// The state letter of /proc/PID/stat: S for a process that sleeps.
char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end = line.rfind(") ");
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

}  // namespace

bool TellerProcess::WaitUntilRead(std::uint64_t total, Clock::time_point deadline) const
{
    while (BytesRead() < total || ProcessState(pid_) != 'S') {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TellerProcess::CloseInput()
{
    CloseFd(in_);
}

void TellerProcess::CloseOutput()
{
    CloseFd(out_fd_);
}

Ending TellerProcess::Finish(Clock::time_point deadline)
{
    std::string_view nothing;
    Pump(nothing, deadline, [&] { return out_fd_ < 0 && err_fd_ < 0; });
    // The child exits just after closing its outputs; waking often keeps that wait short.
    for (auto pause = std::chrono::microseconds(20);; pause = std::min(2 * pause, std::chrono::microseconds(5000))) {
        int status = 0;
        pid_t got = waitpid(pid_, &status, WNOHANG);
        Check(got >= 0, "waitpid");
        if (got == pid_) {
            reaped_ = true;
            if (WIFEXITED(status))
                return {true, WEXITSTATUS(status)};
            return {false, WTERMSIG(status)};
        }
        if (Clock::now() >= deadline)
            return {false, 0};  // still running; the destructor kills it
        std::this_thread::sleep_for(pause);
    }
}

namespace {

// Types `input`, closes standard input and waits for the end.
Outcome ToTheEnd(TellerProcess& process, std::string_view input, TellerProcess::Clock::time_point deadline)
{
    process.Type(input, deadline);
    process.CloseInput();
    Ending ending = process.Finish(deadline);
    return {process.Out(), process.Err(), ending};
}

}  // namespace

Outcome RunTeller(std::string_view input, const Start& start, std::chrono::milliseconds limit)
{
    auto deadline = TellerProcess::Clock::now() + limit;
    TellerProcess teller(start);
    return ToTheEnd(teller, input, deadline);
}

void ExpectSameRun(const Outcome& run, const Outcome& expected)
{
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_EQ(Describe(run.ending), Describe(expected.ending));
}

Outcome RunCommand(std::vector<std::string> command, std::string_view input, std::chrono::milliseconds limit)
{
    auto deadline = TellerProcess::Clock::now() + limit;
    TellerProcess process({}, std::move(command));
    return ToTheEnd(process, input, deadline);
}

std::string FileHolding(const std::string& bytes)
{
    std::string path = testing::TempDir() + "teller-input-XXXXXX";
    const int fd = mkstemp(path.data());
    const bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0)
        close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    return path;
}

std::vector<std::string> TellerInShell(const std::string& script, const std::string& input)
{
    std::vector<std::string> command = {"sh", "-c", script, input};
    for (std::string& word : CommandUnderTest())
        command.push_back(std::move(word));
    return command;
}

std::vector<std::string> TellerThenCat(const std::string& redirections, const std::string& input)
{
    return TellerInShell(R"(exec <"$0"; "$@" )" + redirections + "; exec cat", input);
}
