#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fleet/metrics.h"
#include "fleet/registry.h"
#include "fleet/sign_content.h"
#include "fleet/sign_preview.h"

namespace httplib {
class Server;
}

namespace fleet {

// A sign's name: 1 to 64 characters of A-Z, a-z, 0-9, '.', '_' and '-'.
bool ValidName(const std::string& name);
// The sign of a PUT body, or the error naming the field and the reason.
struct SignParse {
    SignConfig config;
    std::string error;
};
SignParse ParseSign(const std::string& name, const nlohmann::json& body);
// A MESSAGE body: the content to send, or the error naming the field and the reason.
SignContent ParseMessage(const nlohmann::json& body, const Vocabulary& vocabulary);
nlohmann::json SignJson(const SignRecord& record);
// Seconds since 1970 as RFC 3339 UTC ("2026-12-13T22:30:05Z").
std::string Rfc3339(long long seconds);

// The JSON API, the previews, the metrics and the status page on a cpp-httplib server.
void AddRoutes(httplib::Server& server, Registry& registry, Metrics& metrics, const Vocabulary& vocabulary,
               SignPreview& previews);

}  // namespace fleet
