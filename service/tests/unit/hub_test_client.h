#pragma once

// A minimal hub client for tests: negotiate, WebSocket, handshake, and the records that arrive, one at a
// time (the service may put several records into one WebSocket message).

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/protocol.h"
#include "test_server.h"

namespace parlune::service::testkit {

class HubTestClient {
  public:
    // Negotiates and opens the WebSocket with the token in the query, as a browser does. Check ok().
    HubTestClient(const TestServer& server, const std::string& token) {
        const auto negotiated =
            server.request(boost::beast::http::verb::post, "/hubs/chat/negotiate?negotiateVersion=1", "",
                           {{"Authorization", "Bearer " + token}});
        if (negotiated.status != 200) {
            ADD_FAILURE() << "negotiate answered " << negotiated.status << ": " << negotiated.body;
            return;
        }
        connectionToken_ = std::string(negotiated.json().at("connectionToken").as_string());
        socket_ = server.connectWebSocket("/hubs/chat?id=" + connectionToken_ + "&access_token=" + token);
    }

    // Negotiates, connects and completes the JSON handshake.
    static std::unique_ptr<HubTestClient> open(const TestServer& server, const std::string& token) {
        auto client = std::make_unique<HubTestClient>(server, token);
        if (!client->ok()) return nullptr;
        client->sendRaw(R"({"protocol":"json","version":1})" + std::string(1, hub::kRecordSeparator));
        auto answer = client->nextRecord(false);
        if (!answer || *answer != boost::json::value(boost::json::object())) {
            ADD_FAILURE() << "the handshake was not accepted";
            return nullptr;
        }
        return client;
    }

    [[nodiscard]] bool ok() const { return socket_ != nullptr; }
    [[nodiscard]] const std::string& connectionToken() const { return connectionToken_; }

    void sendRaw(const std::string& text) { EXPECT_FALSE(socket_->send(text)) << "send failed"; }

    void send(const boost::json::value& message) {
        sendRaw(boost::json::serialize(message) + std::string(1, hub::kRecordSeparator));
    }

    // Invokes a one-argument hub method (no argument when `argument` is empty), expecting a completion
    // when an invocation id is given.
    void invoke(const std::string& target, const std::optional<std::string>& argument,
                const std::optional<std::string>& invocationId = std::nullopt) {
        boost::json::object message{{"type", 1}, {"target", target}, {"arguments", boost::json::array()}};
        if (argument) message["arguments"].as_array().push_back(boost::json::string(*argument));
        if (invocationId) message["invocationId"] = *invocationId;
        send(message);
    }

    // The next record, or the error that ended the connection. Pings are skipped unless asked for.
    std::expected<boost::json::value, boost::system::error_code> nextRecord(bool skipPings = true) {
        while (true) {
            while (!pending_.empty()) {
                std::string record = std::move(pending_.front());
                pending_.pop_front();
                auto value = boost::json::parse(record);
                if (skipPings && value.is_object() && value.as_object().contains("type") &&
                    value.at("type") == 6) {
                    continue;
                }
                return value;
            }
            auto message = socket_->receive();
            if (!message) return std::unexpected(message.error());
            std::size_t start = 0;
            for (auto end = message->find(hub::kRecordSeparator); end != std::string::npos;
                 end = message->find(hub::kRecordSeparator, start)) {
                pending_.push_back(message->substr(start, end - start));
                start = end + 1;
            }
            EXPECT_EQ(start, message->size()) << "a WebSocket message ended inside a record";
        }
    }

    // Reads until the WebSocket closes; answers the records that came before the close.
    std::vector<boost::json::value> recordsUntilClosed(bool skipPings = true) {
        std::vector<boost::json::value> records;
        while (true) {
            auto record = nextRecord(skipPings);
            if (!record) {
                closeError_ = record.error();
                return records;
            }
            records.push_back(std::move(*record));
        }
    }

    // An event the service pushed: its name and first argument.
    struct Event {
        std::string name;
        boost::json::value payload;
    };

    // Every event received before now: the completion of a ping sent now marks the end.
    std::vector<Event> eventsSoFar() {
        invoke("Ping", std::nullopt, "sentinel");
        std::vector<Event> events;
        while (true) {
            auto record = nextRecord();
            if (!record) {
                ADD_FAILURE() << "the hub connection ended: " << record.error().message();
                return events;
            }
            const auto& message = record->as_object();
            if (message.contains("invocationId") && message.at("invocationId") == "sentinel") return events;
            if (message.at("type") == 1)
                events.push_back(
                    {std::string(message.at("target").as_string()), message.at("arguments").at(0)});
        }
    }

    [[nodiscard]] boost::system::error_code closeError() const { return closeError_; }

  private:
    std::string connectionToken_;
    std::unique_ptr<WebSocketClient> socket_;
    std::deque<std::string> pending_;
    boost::system::error_code closeError_;
};

}  // namespace parlune::service::testkit
