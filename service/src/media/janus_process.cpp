/*
 * Starts Janus as a child process and waits until its API socket takes a connection. launch() ends
 * any earlier child, writes the configuration and spawns, then repeats three steps until the
 * deadline: see whether the child has ended, try the socket, pause. pid_ ties the methods
 * together: it is positive only while there is a child still to be reaped, and both stop() and
 * exited() reset it to -1 once they have done so.
 */
#include "media/janus_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cerrno>
#include <cstring>
#include <vector>

#include "media/janus_socket.h"

namespace parlune::service::media {

namespace asio = boost::asio;

namespace {

// Janus starts in well under a second; a slow machine under a test suite gets ample room.
constexpr auto kStartTimeout = std::chrono::seconds(15);
// Allows about 150 attempts at most within the 15 seconds.
constexpr auto kRetryPause = std::chrono::milliseconds(100);

std::string errnoText() {
    return std::strerror(errno);  // NOLINT(concurrency-mt-unsafe): a message, read at once
}

// A wait status packs its cause into bits, so it is not printed raw: a child whose exec failed
// gives "exit status 127", a killed one "signal 9".
std::string exitText(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

JanusProcess::JanusProcess(MediaStrand strand, const std::filesystem::path& dataDir,
                           config::MediaSettings settings)
    : strand_(std::move(strand)), layout_(janusLayout(dataDir)), settings_(std::move(settings)) {}

JanusProcess::~JanusProcess() {
    stop();
}

asio::awaitable<std::expected<std::unique_ptr<JanusTransport>, std::string>> JanusProcess::launch() {
    // An earlier child would still hold the media ports and the folder that is about to be
    // rewritten.
    stop();
    // Checked up front because an exec that fails in the child shows here only as exit status 127,
    // without the reason.
    if (::access(settings_.janusBinary.c_str(), X_OK) != 0) {
        co_return std::unexpected("cannot run Janus at " + settings_.janusBinary.string() + " (" +
                                  errnoText() + "): install the Debian package janus, or pass --media-janus");
    }
    if (auto written = writeJanusConfig(layout_, settings_); !written)
        co_return std::unexpected(written.error());
    if (auto spawned = spawn(); !spawned) co_return std::unexpected(spawned.error());

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    asio::steady_timer pause(strand_);
    while (true) {
        // Looked at before the socket, so a Janus that refuses its configuration is reported with
        // its status at once, not after the whole timeout.
        if (auto status = exited()) {
            co_return std::unexpected("Janus ended as it started (" + exitText(*status) + "); see " +
                                      layout_.log.string());
        }
        auto connected = co_await openJanusSocket(strand_, layout_.socket);
        if (connected) co_return std::move(*connected);
        // Tested after the attempt, so a slow start still gets a last try. The child is stopped so
        // that a failed launch leaves no process behind.
        if (std::chrono::steady_clock::now() >= deadline) {
            stop();
            co_return std::unexpected("Janus did not open its API socket within " +
                                      std::to_string(kStartTimeout.count()) + " s (" + connected.error() +
                                      "); see " + layout_.log.string());
        }
        pause.expires_after(kRetryPause);
        // as_tuple hands the timer's error back as a value instead of throwing it out of the
        // coroutine.
        co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
    }
}

void JanusProcess::stop() {
    // The guard matters: kill() with -1 would signal every process this user may signal, and with
    // 0 the service's own group.
    if (pid_ <= 0) return;
    // Janus keeps nothing worth a graceful exit: every session it holds ends with the service's state.
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Waits until the child is reaped, which keeps it from staying a zombie; a signal that
    // interrupts the wait only repeats it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::optional<int> JanusProcess::exited() {
    // With no child there is nothing to wait for, and the answer is status 0, not "still running".
    if (pid_ <= 0) return 0;
    int status = 0;
    const auto reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return std::nullopt;
    // Once reaped, the number may be given to another process, so stop() must no longer find it
    // here.
    pid_ = -1;
    return status;
}

std::expected<void, std::string> JanusProcess::spawn() {
    const std::string binary = settings_.janusBinary.string();
    const std::string folder = layout_.folder.string();
    const std::string mainConfig = (layout_.folder / "janus.jcfg").string();
    // All strings are built before the fork, since allocating in the child could block on a lock
    // another thread held. argv points into args, which must not change from here on.
    std::vector<std::string> args{binary, "--configs-folder=" + folder, "--config=" + mainConfig,
                                  "--disable-colors", "--debug-timestamps"};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Each start empties the log. O_CLOEXEC keeps the descriptor out of other children; the copies
    // dup2 makes below do not inherit the flag and survive exec.
    const int log = ::open(layout_.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);  // NOLINT
    if (log < 0) return std::unexpected("cannot open " + layout_.log.string() + ": " + errnoText());
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // NOLINT
    // Lets the child notice a service that died between the fork and prctl, when no death signal
    // would come any more: its parent is then another process.
    const pid_t parent = ::getpid();

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here to exec: the parent has other threads.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // Its own process group: a terminal's Ctrl-C stops the service, which then stops Janus.
        ::setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);  // the service blocks its stop signals in every thread
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    // Saved at once because the close calls below may overwrite errno.
    const int forkError = errno;
    ::close(log);
    if (nothing >= 0) ::close(nothing);
    if (child < 0)
        return std::unexpected("cannot start Janus: " + std::string(std::strerror(forkError)));  // NOLINT
    pid_ = child;
    return {};
}

}  // namespace parlune::service::media
