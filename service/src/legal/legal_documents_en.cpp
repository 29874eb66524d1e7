/*
 * Holds the English wording of the three agreements as one constant table, built inside a function
 * and handed out by reference. Slugs and versions come from the constants in the header, which the
 * Turkish table uses too, so only the wording lives here. The texts are views over string
 * literals, which exist for the whole run, so nothing has to own or free them. Editing a sentence
 * does not change a version: while the constant stays the same, an acceptance recorded at that
 * version still matches the new wording.
 */
#include "legal/legal_documents.h"

namespace parlune::service::legal {

// Long paragraphs are split across adjacent literals on purpose.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const std::vector<LegalDocument>& englishDocuments() {
    // Built on the first call; the language makes later or concurrent callers wait for that one
    // construction. Values fill LegalDocument by position, and six string views stand in a row, so
    // swapping two of them still compiles. The version constant appears twice, as version and as
    // updatedAt: the terms carry "2026-11-01" in both. In a section the first inner list is
    // paragraphs and the second bullets, so a section with bullets only, like "3. Who can see
    // what", needs the empty {} before them. Each split literal ends in a space, as in "happens "
    // before "when"; without it the two words would run together.
    static const std::vector<LegalDocument> documents{
        {kTermsSlug,
         kTermsVersion,
         "Parlune Terms of Service",
         "The rules for using Parlune: your account, what you may share, how servers are run, and what "
         "happens "
         "when the rules are broken.",
         "Agreement",
         kTermsVersion,
         true,
         {
             {"1. Who these terms apply to",
              {"These terms are an agreement between you and the operator of this Parlune service (\"we\", "
               "\"us\"). "
               "They apply whenever you use the desktop application, the web application or the service "
               "behind "
               "them. By creating an account you confirm that you have read and accept them.",
               "You must be at least 13 years old, or older where the law of your country sets a higher age "
               "for "
               "using online services without a parent's consent."},
              {}},
             {"2. Your account",
              {"You are responsible for everything done with your account. Choose a strong password, keep it "
               "to "
               "yourself and sign out of devices you no longer use: the Security section of your settings "
               "lists "
               "every signed-in device and lets you end its session."},
              {"Give an e-mail address you control; it identifies your account.",
               "You may hold more than one account, but not to evade a ban or to impersonate someone.",
               "Tell us promptly if you believe someone else has access to your account."}},
             {"3. Acceptable use",
              {"Parlune is for conversation between people who want to talk to each other. You may not use "
               "it to:"},
              {"harass, threaten or intimidate anyone, or encourage others to do so;",
               "share content that sexualises minors, promotes terrorism or violent extremism, or shows real "
               "violence for its own sake;",
               "publish other people's private information without their consent;",
               "send spam, advertise to people who did not ask for it, or run automated accounts without "
               "permission;",
               "spread malware, phishing links or anything meant to damage devices or accounts;",
               "infringe the copyright, trademarks or other rights of others;",
               "disrupt the service, probe it for weaknesses without permission, or get around its limits "
               "and "
               "bans."}},
             {"4. Your content",
              {"The messages, files, images and voice you share remain yours. You give us the permission "
               "needed to "
               "store them, transmit them and show them to the people you share them with, for the sole "
               "purpose "
               "of running the service.",
               "You must have the right to share what you upload. Attachments sent in a channel or "
               "conversation "
               "can be seen by everyone who can read that channel or conversation."},
              {}},
             {"5. Servers and moderation",
              {"Server owners and the moderators they appoint set the rules of their servers and may remove "
               "messages, mute, time out, kick or ban members there. Those decisions are theirs; we step in "
               "when "
               "a server's rules or actions break these terms.",
               "Voice and video pass through our media servers to reach the other participants. We do not "
               "record "
               "them."},
              {}},
             {"6. Restriction and closing of accounts",
              {"We may restrict or close an account that breaks these terms, usually after a warning, and at "
               "once "
               "when the breach is serious or the law requires it. An account restricted platform-wide can "
               "no "
               "longer sign in or keep its sessions.",
               "You may stop using Parlune at any time."},
              {}},
             {"7. Availability and liability",
              {"We work to keep Parlune available and your data safe, but the service is provided as it is, "
               "without a promise of uninterrupted operation. As far as the law allows, we are not liable "
               "for "
               "indirect losses or for content posted by other users. Nothing in these terms limits the "
               "rights "
               "that mandatory consumer law gives you."},
              {}},
             {"8. Changes to these terms",
              {"When these terms change we publish a new version with a new date. Continuing to use Parlune "
               "requires accepting the current version; new accounts always accept the version shown at "
               "registration."},
              {}},
         }},
        {kPrivacySlug,
         kPrivacyVersion,
         "Parlune Privacy Policy",
         "What Parlune keeps about you, why, for how long, and the choices you have.",
         "Privacy",
         kPrivacyVersion,
         true,
         {
             {"1. What we collect",
              {"We keep only what the service needs in order to work:"},
              {"Account data: user name, display name, e-mail address, and a one-way hash of your password "
               "(never "
               "the password itself).",
               "Profile data you choose to add: avatar, pronouns, about-me text and your privacy settings.",
               "Content: the messages, attachments, reactions and notes you create, and the servers and "
               "conversations you belong to.",
               "Session data: for each signed-in device, the kind of device and application, its IP address "
               "and "
               "when it was last used.",
               "Agreement records: which version of these documents you accepted, and when."}},
             {"2. How we use it",
              {"To run the service: to deliver messages, show your profile and presence to others, keep you "
               "signed "
               "in, protect accounts from misuse and enforce the Terms of Service. We do not sell your data "
               "and we "
               "do not use your messages for advertising."},
              {}},
             {"3. Who can see what",
              {},
              {"Your user name, display name, avatar and presence are visible to people who share a server "
               "or a "
               "conversation with you.",
               "Private notes you write about other users are visible to you alone.",
               "Server owners and moderators can see the moderation records of their servers.",
               "We disclose data to authorities only when the law requires it."}},
             {"4. How long we keep it",
              {"Account and profile data are kept while your account exists. Session records are kept while "
               "the "
               "session is active and for a short time after it ends, for security. Messages stay until you, "
               "a "
               "moderator, or the deletion of their server removes them."},
              {}},
             {"5. Security",
              {"Passwords are stored only as Argon2id hashes and session tokens only as hashes. You can "
               "review "
               "your signed-in devices and end their sessions at any time in the Security section of your "
               "settings."},
              {}},
             {"6. Your rights",
              {"Depending on where you live, you may have the right to access, correct, export or delete "
               "your data "
               "and to object to some kinds of processing. Contact the operator of this service to use these "
               "rights; we answer within the time the law sets."},
              {}},
         }},
        {kGuidelinesSlug,
         kGuidelinesVersion,
         "Community Guidelines",
         "How to keep Parlune servers friendly: a short guide for members and moderators.",
         "Community",
         kGuidelinesVersion,
         false,
         {
             {"Be respectful",
              {"Disagree with ideas, not with people. Personal attacks, slurs and pile-ons have no place in "
               "any "
               "server."},
              {}},
             {"Keep servers safe",
              {},
              {"Warn others before sharing content they may not want to see unexpectedly, or leave it out.",
               "Report messages that break the rules instead of answering in kind.",
               "Respect each server's own rules and the decisions of its moderators."}},
             {"For moderators",
              {"Write your server's rules down, apply them to everyone alike, and prefer a timeout to a ban "
               "where "
               "you can. The moderation log helps your team stay consistent."},
              {}},
         }},
    };
    // Hands out the same vector on each call, so a caller pays for no copy and may keep the
    // reference, or views taken from it, until static objects are destroyed at exit. The order is
    // part of the result: terms, privacy policy, guidelines, with 8, 6 and 3 sections. The first
    // two carry true for requiredForRegistration and the guidelines false. With the missing-comma
    // check switched off around this function, a comma lost between two bullets goes unreported
    // and joins them into one, which shows only as a shorter list.
    return documents;
}
// NOLINTEND(bugprone-suspicious-missing-comma)

}  // namespace parlune::service::legal
