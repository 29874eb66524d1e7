/*
 * Fills the registry with the commands the page may call without a grant: file transfers, opening
 * links, app updates and the tray state. Handlers receive arguments that dispatch() has already
 * checked, so they convert them without testing again. The tray command answers before it returns;
 * the others pass the reply on to the code that does the work. The services are captured by
 * reference and must outlive the registry's use.
 */
#include "bridge/host_commands.h"

#include "links/open_external_url.h"
#include "transfer/download.h"
#include "transfer/upload.h"

namespace parlune::bridge {

void registerHostCommands(RequestRegistry& registry, app::HostServices& services,
                          const std::function<const tray::TrayMenuState*()>& tray) {
    const auto command = RequestKind::Command;

    registry.add("download_attachment_to_path", command,
                 {{"url", ArgType::String}, {"fileName", ArgType::String}},
                 [&services](const QJsonObject& args, const RequestContext&, Reply reply) {
                     // The dialog pointer is dereferenced when the command runs, not at
                     // registration, so it must be set by the first request.
                     transfer::downloadAttachmentToPath(args["url"].toString(), args["fileName"].toString(),
                                                        *services.saveDialog, std::move(reply));
                 });

    registry.add("upload_presigned_post", command,
                 {{"url", ArgType::String},
                  {"fields", ArgType::StringMap},
                  {"fileName", ArgType::String},
                  {"fileBytes", ArgType::Bytes}},
                 [](const QJsonObject& args, const RequestContext&, Reply reply) {
                     QList<std::pair<QString, QString>> fields;
                     // The conversion returns a std::vector but the upload is given a QList, so
                     // the pairs are moved across in the same order.
                     for (auto& field : stringMapArgument(args, "fields")) fields.append(std::move(field));
                     transfer::uploadPresignedPost(args["url"].toString(), fields,
                                                   args["fileName"].toString(),
                                                   bytesArgument(args, "fileBytes"), std::move(reply));
                 });

    registry.add("open_external_url", command, {{"url", ArgType::String}},
                 [&services](const QJsonObject& args, const RequestContext&, Reply reply) {
                     links::openExternalUrl(args["url"].toString(), *services.browser, std::move(reply));
                 });

    registry.add("check_for_app_update", command, {},
                 [&services](const QJsonObject&, const RequestContext&, const Reply& reply) {
                     services.updater->check(reply);
                 });
    registry.add("install_app_update", command, {},
                 [&services](const QJsonObject&, const RequestContext&, const Reply& reply) {
                     services.updater->install(reply);
                 });

    registry.addSync(
        "sync_tray_menu_state", command,
        {{"isAuthenticated", ArgType::Boolean}, {"presencePreference", ArgType::String}},
        [tray](const QJsonObject& args) -> Answer {
            // Asked on each request, so a tray created after registration is found. The function
            // is captured by copy because the parameter is only a reference and may be gone when a
            // request comes.
            const tray::TrayMenuState* state = tray();
            if (state == nullptr) return fail(QString::fromUtf8(tray::kSyncFailed));
            if (!state->sync(args["isAuthenticated"].toBool(), args["presencePreference"].toString())) {
                // Same text as for a missing tray, so the page cannot tell the two failures apart.
                return fail(QString::fromUtf8(tray::kSyncFailed));
            }
            return QJsonValue::Null;
        });
}

}  // namespace parlune::bridge
