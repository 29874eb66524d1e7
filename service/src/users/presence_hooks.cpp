/*
 * Connects the users domain to the hub in both directions: connection changes become presence
 * events, and the hub gets a way to look up the names of typing users.
 */
#include "users/presence_hooks.h"

#include <iostream>

#include "app/service_registry.h"
#include "http/json_util.h"
#include "hub/hub_service.h"

namespace parlune::service::users {

void attachHubHooks(const std::shared_ptr<UsersDomain>& domain) {
    const auto hub = domain->services.find<hub::HubService>();
    if (!hub) return;

    // The captured shared_ptr keeps the domain alive for as long as the hub holds this listener.
    hub->addPresenceListener([domain](const std::string& userId, bool connected) {
        // Going offline needs no lookup, so it is announced even when the database cannot be read.
        if (!connected) {
            domain->events.presenceChanged(userId, kOffline);
            return;
        }
        const auto id = http::idFromString(userId);
        if (!id) return;
        auto user = domain->users->findById(*id);
        if (!user) {
            std::cerr << "[users] presence of " << userId << " not announced: " << user.error().message
                      << '\n';
            return;
        }
        // Announces the stored preference, so a user who chose idle comes online as idle. A user
        // no longer in the database is skipped.
        if (*user) domain->events.presenceChanged(userId, (*user)->presencePreference);
    });

    hub->setTypingProfileLookup(
        [users = domain->users](const std::string& userId) -> std::optional<hub::TypingProfile> {
            const auto id = http::idFromString(userId);
            if (!id) return std::nullopt;
            auto user = users->findById(*id);
            // A failed lookup and an unknown user look the same to the hub: no profile.
            if (!user || !*user) return std::nullopt;
            return hub::TypingProfile{(*user)->username, (*user)->displayName};
        });
}

}  // namespace parlune::service::users
