// Runs the built teller as a child process: bytes into its standard input,
// bytes out of its standard output and standard error, and how it ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

// Joined: standard output and standard error on one pipe, as `teller >log 2>&1`
// gives them; Out() then holds both, in the order they were written.
enum class StandardOutput { Pipe, Joined, DevFull, Closed };

// Terminal: all three on a pseudo-terminal of the child's own, as a shell at a
// terminal has them; Out() then holds what the terminal shows, its echo of
// what was typed included, with line ends as the program writes them.
// RawTerminal: standard input alone on a pseudo-terminal in raw mode, whose
// read fails once its controlling side is closed: a read error that comes
// after bytes have arrived.
enum class StandardInput { Pipe, Terminal, RawTerminal, Closed, Directory };

// How the child starts, besides what a shell gives it.
struct Start {
    Start(StandardOutput output = StandardOutput::Pipe, bool pipeSignalIgnored = false,
          std::vector<std::string> locale = {})
        : output(output), pipeSignalIgnored(pipeSignalIgnored), locale(std::move(locale))
    {
    }

    StandardOutput output;
    StandardInput input = StandardInput::Pipe;
    // As `trap '' PIPE` leaves it; otherwise at its default, which ends the child.
    bool pipeSignalIgnored;
    // NAME=value: the child's locale, in place of every LANG, LANGUAGE and LC_ variable of ours.
    std::vector<std::string> locale;
};

struct Ending {
    bool exited = false;  // false: killed by a signal, or still running at the deadline
    int status = -1;      // the exit status when exited, else the signal number (0: timed out)
};

std::string Describe(const Ending& ending);

class TellerProcess {
public:
    using Clock = std::chrono::steady_clock;

    explicit TellerProcess(const Start& start = {});
    // Starts `command` in its place: a stand-in that shows how the harness copes.
    TellerProcess(const Start& start, std::vector<std::string> command);
    ~TellerProcess();
    TellerProcess(const TellerProcess&) = delete;
    TellerProcess& operator=(const TellerProcess&) = delete;

    // Each returns false when the deadline passes first.
    bool Type(std::string_view bytes, Clock::time_point deadline);
    bool WaitForOutput(std::string_view text, Clock::time_point deadline);
    // The bytes that the child has read so far, from any file, and a wait
    // until it has read `total` and sleeps, waiting to read more: where a
    // read leaves nothing to see.
    [[nodiscard]] std::uint64_t BytesRead() const;
    [[nodiscard]] bool WaitUntilRead(std::uint64_t total, Clock::time_point deadline) const;
    // Reads both outputs to their end and reaps the child; kills it at the deadline.
    Ending Finish(Clock::time_point deadline);

    void CloseInput();
    // As a reader that goes away: the child's next write to standard output fails.
    void CloseOutput();
    [[nodiscard]] const std::string& Out() const { return out_; }
    [[nodiscard]] const std::string& Err() const { return err_; }

private:
    // Moves bytes between the child's pipes until `done` holds or the deadline passes.
    template <typename Done>
    bool Pump(std::string_view& toWrite, Clock::time_point deadline, Done done);
    // Writes what the child takes of `toWrite` when `fd` is its input, else reads what it wrote on `fd`.
    void Serve(int fd, std::string_view& toWrite);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string out_;
    std::string err_;
    bool reaped_ = false;
};

struct Outcome {
    std::string out;
    std::string err;
    Ending ending;
};

// One whole run: types `input`, closes standard input and waits for the end.
Outcome RunTeller(std::string_view input, const Start& start = {},
                  std::chrono::milliseconds limit = std::chrono::seconds(20));

// The same with `command` in teller's place.
Outcome RunCommand(std::vector<std::string> command, std::string_view input = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

// Expects `run` to have shown and ended as `expected` did.
void ExpectSameRun(const Outcome& run, const Outcome& expected);

// A shell that runs `script`, in which "$0" is `input` and "$@" runs teller.
std::vector<std::string> TellerInShell(const std::string& script, const std::string& input);

// A shell that runs teller with its output redirected by `redirections`, its
// input from `input`, and then cat on the same input: what teller leaves
// unread is then cat's output.
std::vector<std::string> TellerThenCat(const std::string& redirections, const std::string& input);

// A new file of this run's own that holds `bytes`, for a child to read.
std::string FileHolding(const std::string& bytes);

// Whether this is the project's own CI (TELLER_CI set), which installs what
// every case needs: there a case that cannot run fails instead of skipping.
bool InTellerCi();

// What a case needs of the machine besides pipes.
enum class Need { TemporaryFile, Terminal, FullDevice };
// What the machine lacks of `need`, in words; empty when it has it.
std::string Lacks(Need need);
// Whether the machine has `need`; if not, the case is marked skipped with the
// reason, or failed in the project's CI, and should end.
bool MachineHas(Need need);

// The teller of this build, or another one named in TELLER_UNDER_TEST, such as
// the release build; a foreign one behind the words of its launcher.
std::vector<std::string> CommandUnderTest();
// The same, as one line to show.
std::string ProgramUnderTest();
// The same, as words for a shell, each quoted.
std::string ShellWordsUnderTest();
