/*
 * Starts the service process, keeps it running until a stop signal arrives, and shuts it down.
 * Control runs straight through main: read the configuration, block the signals, create the app
 * from the list of domains, optionally seed demo data, start listening, then sleep in sigwait. The
 * order matters, because threads inherit the signal mask of the thread that creates them and
 * seeding has to finish before the service starts. Normal output goes to stdout, while errors,
 * warnings and the stopping notice go to stderr.
 */
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "auth/auth_routes.h"
#include "config/config.h"
#include "conversations/conversations_domain.h"
#include "friends/friends_domain.h"
#include "hub/hub_domain.h"
#include "invites/invites_domain.h"
#include "media/media_domain.h"
#include "messages/messages_domain.h"
#include "notifications/notifications_domain.h"
#include "seed/demo_seed.h"
#include "servers/servers_domain.h"
#include "storage/storage_domain.h"
#include "users/users_routes.h"
#include "voice/voice_domain.h"

namespace {

using namespace parlune::service;

// Kept apart from the 1 returned when startup fails, so a calling script can tell a bad command
// line or environment from a service that could not start.
constexpr int kUsageError = 2;

// The built web client sits at <repo>/client/dist; the executable at <repo>/<build dir>/service/.
std::filesystem::path defaultClientDist(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running binary, and canonical resolves symbolic links, so the
    // result does not depend on the current directory or on how the program was invoked. The
    // error_code overload reports failure through ec instead of throwing, which lets the next line
    // fall back to argv[0], taken relative to the current directory.
    auto executable = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) executable = std::filesystem::absolute(argv0, ec);
    // Three steps up, the first of which drops the file name: /repo/build/service/exe becomes
    // /repo/build/service, then /repo/build, then /repo, giving /repo/client/dist. A build
    // directory nested one level deeper would make this point to the wrong place.
    return executable.parent_path().parent_path().parent_path() / "client" / "dist";
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name. The views point into argv, which lasts as long as the process, so
    // they need no copies.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = config::parseConfig(args, config::processEnvironment(), defaultClientDist(argv[0]));
    if (!parsed) {
        std::cerr << "parlune-service: " << parsed.error() << '\n';
        return kUsageError;
    }
    // Asking for help is a success: the text goes to stdout and the exit code is 0, before any
    // signal mask or app state exists.
    if (parsed->outcome == config::ParseOutcome::help) {
        std::cout << config::usageText();
        return 0;
    }

    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the app is created: a thread started earlier would not inherit this mask,
    // and a signal delivered to it would end the process without the orderly stop below. A Ctrl-C
    // during startup is not lost either; it stays pending, and sigwait picks it up at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // In dependency order: a domain may use what the ones before it provide. storage, auth, hub, users,
    // servers, messages, invites, then the social domains.
    const std::vector<app::DomainSetup> domains{
        storage::registerRoutes,       auth::registerRoutes,    hub::registerRoutes,
        users::registerRoutes,         servers::registerRoutes, messages::registerRoutes,
        invites::registerRoutes,       friends::registerRoutes, conversations::registerRoutes,
        notifications::registerRoutes, media::registerRoutes,   voice::registerRoutes,
    };
    // The configuration is moved into the app, so from here on it is read through running.config()
    // and no longer through parsed.
    auto service = app::App::create(std::move(parsed->config), domains, &std::cout);
    if (!service) {
        std::cerr << "parlune-service: " << service.error() << '\n';
        return 1;
    }
    // The first star unwraps the successful result, the second the app it holds. The reference is
    // valid as long as service lives, which is until main returns.
    auto& running = **service;
    // Runs before start(), so a failure here ends the process with 1 without the service ever
    // having started.
    if (running.config().seedDemo) {
        auto seeded = seed::seedDemo(running.context(), running.config().demoPassword);
        if (!seeded) {
            std::cerr << "parlune-service: " << seeded.error() << '\n';
            return 1;
        }
        std::cout << "demo accounts (password \"" << running.config().demoPassword << "\"):";
        for (const auto& account : *seeded) std::cout << ' ' << account.username;
        // endl flushes, so the line appears at once even when stdout is a pipe or a file and would
        // otherwise be buffered.
        std::cout << std::endl;
        auto invite = seed::seedDemoInvite(running.context());
        if (!invite) {
            std::cerr << "parlune-service: " << invite.error() << '\n';
            return 1;
        }
        std::cout << "demo invite code: " << *invite << std::endl;
    }
    // A missing client build is only a warning, since the API works without it. The path checked
    // is the configured one, whether it came from the default or from --client-dist.
    if (!std::filesystem::is_regular_file(running.config().clientDist / "index.html")) {
        std::cerr << "parlune-service: no web client in " << running.config().clientDist.string()
                  << " (build it or pass --client-dist); only the API is served\n";
    }
    auto bound = running.start();
    if (!bound) {
        std::cerr << "parlune-service: " << bound.error() << '\n';
        return 1;
    }
    const auto address = bound->address();
    const auto host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    // Address and port come from the endpoint start() returned rather than from the configuration.
    // The flush lets a script that waits for this line see it immediately.
    std::cout << "listening on http://" << host << ':' << bound->port() << std::endl;

    int received = 0;
    // Puts the main thread to sleep until SIGINT or SIGTERM is pending, then takes that signal off
    // the queue without running a handler. Both lead to the same shutdown, so the number in
    // received is not looked at.
    sigwait(&stopSignals, &received);
    std::cerr << "parlune-service: stopping\n";
    // Stop is requested first and waited for second; service is destroyed only after both calls
    // have returned. The signals are still blocked in this thread, so a second Ctrl-C does not cut
    // the shutdown short here.
    running.stop();
    running.wait();
    return 0;
}
